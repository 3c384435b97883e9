// imagora-pacs: the viewer's PACS services from the command line, for
// scripts and the service technician.
//
//   imagora-pacs echo NODE
//   imagora-pacs find NODE [--id ID] [--name NAME] [--from DATE] [--to DATE] [--study UID]
//   imagora-pacs get NODE --study UID [--series UID] --into FOLDER [--move] [patient]
//   imagora-pacs send NODE [patient] [--uids INI] FILE...
//
// NODE is AE@HOST:PORT. One line per study, series or item on standard
// output; failures on standard error.
//
// Exit codes: 0 done, 1 the node could not be reached or failed, 2 usage,
// 3 done but some objects or items were refused (another patient, refused
// by the node).
#include "pacs/echo.h"
#include "pacs/filing.h"
#include "pacs/find.h"
#include "pacs/store.h"

#include "command_line.h"

#include <dcmtk/oflog/oflog.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

namespace cli = tavro::command_line;
using namespace imagora::pacs;

// Passed to every cli helper call in this file. Its text is the usage summary and the exit-status
// table.
const cli::Program kProgram{
    "imagora-pacs",
    "Usage: imagora-pacs echo NODE [OPTION]...\n"
    "       imagora-pacs find NODE [--id ID] [--name NAME] [--from DATE] [--to DATE] [--study UID] [OPTION]...\n"
    "       imagora-pacs get NODE --study UID [--series UID] --into FOLDER [--move] [PATIENT] [OPTION]...\n"
    "       imagora-pacs send NODE [PATIENT] [--uids INI] FILE... [OPTION]...\n"
    "Tests a PACS node (C-ECHO), searches its studies or a study's series\n"
    "(C-FIND), fetches a study or series into a folder (C-GET or C-MOVE), or\n"
    "sends pictures to it (C-STORE; JPEG files as Secondary Capture objects).\n"
    "NODE is AE@HOST:PORT. DATE is YYYY-MM-DD.\n"
    "\n"
    "      --id ID          the patient ID (birth number)\n"
    "      --name NAME      the patient's name; case and accents ignored\n"
    "      --from, --to     the study date range\n"
    "      --study UID      the study (find: list its series)\n"
    "      --series UID     the series to fetch\n"
    "      --into FOLDER    where fetched objects are filed\n"
    "      --move           fetch by C-MOVE to our own receiver\n"
    "      --uids INI       where the record's study and series UIDs are kept\n"
    "  PATIENT:\n"
    "      --surname S --given G --patient-id ID --birth-date DATE --sex M|F|O\n"
    "                       fetched objects of another patient are not filed;\n"
    "                       sent pictures carry this patient\n"
    "  OPTION:\n"
    "      --aet AE         our own AE title (IMAGORA)\n"
    "      --port N         the port C-MOVE sends to (11113)\n"
    "      --ca FILE        connect by TLS, trusting the CA certificate FILE\n"
    "      --timeout S      seconds to connect and to wait for each answer (10, 30)\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 the node failed or could not be reached, 2 usage,\n"
    "3 done but some objects or items were refused.\n"};

// The exit code for get and send when the node was reached but some objects or items were not
// accepted.
constexpr int kRefused = 3;

// Every argument error in this file goes through here, with `what` as the message.
int usage(const std::string &what)
{
    return cli::usageError(kProgram, what);
}

// Turns a PACS Status into its describe() text and returns the failure exit code.
int failed(const Status &status)
{
    return cli::failure(kProgram, describe(status).toStdString());
}

// Command-line bytes are in the local 8-bit encoding, so they are decoded with fromLocal8Bit and
// not as UTF-8.
QString arg(const char *text)
{
    return QString::fromLocal8Bit(text);
}

// Each line is written as UTF-8 and flushed at once, so a script reading the pipe sees each row as
// soon as it is printed.
void out(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// An empty field becomes "-", so a reader splitting on white space still finds every column.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Any negative count prints as "-". For example, pictures -1 gives "-", while 0 gives "0".
QString countText(int n)
{
    return n < 0 ? QStringLiteral("-") : QString::number(n);
}

// `values` keeps one value per option spelling, so a repeated option keeps only its last value.
// `files` collects every bare argument in order, whatever the command.
struct Options {
    std::map<std::string, QString> values;
    bool move = false;
    QStringList files;
    // An option that was not given reads as an empty string, which the callers treat as absent; an
    // explicitly empty value behaves the same.
    QString value(const char *name) const
    {
        const auto it = values.find(name);
        return it == values.end() ? QString() : it->second;
    }
};

// The options that take the next argument as their value; --move is handled separately in parse as
// the only flag.
const char *const kValueOptions[] = {"--id", "--name", "--from", "--to", "--study", "--series", "--into",
                                     "--uids", "--surname", "--given", "--patient-id", "--birth-date",
                                     "--sex", "--aet", "--port", "--ca", "--timeout"};

// Starts at argv[3], after the program, the command and NODE. Returns the error message, or
// nullopt when everything was understood.
std::optional<std::string> parse(int argc, char **argv, Options &options)
{
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--move") == 0) {
            options.move = true;
            continue;
        }
        if (!cli::isOption(argv[i])) {
            options.files << arg(argv[i]);
            continue;
        }
        bool known = false;
        // Only exact spellings match, so a form such as "--id=5" counts as unknown.
        for (const char *name : kValueOptions)
            known = known || std::strcmp(argv[i], name) == 0;
        if (!known)
            return std::string("unknown option ") + argv[i];
        // A value option given as the last argument has nothing to take.
        if (i + 1 >= argc)
            return std::string(argv[i]) + " needs a value";
        // The next argument is taken as the value even if it looks like an option: "--id --name"
        // sets --id to "--name".
        options.values[argv[i]] = arg(argv[i + 1]);
        ++i;
    }
    return std::nullopt;
}

// Returns a null QDate when the option is absent, and nullopt only for a malformed date, which
// also sets `error`. For example, a month of 13 is invalid and gives nullopt.
std::optional<QDate> dateOption(const Options &options, const char *name, std::string &error)
{
    const QString text = options.value(name);
    if (text.isEmpty())
        return QDate();
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        error = std::string(name) + " takes a date YYYY-MM-DD";
        return std::nullopt;
    }
    return date;
}

int runEcho(const Connection &connection)
{
    const Status status = echo(connection);
    if (!status.ok())
        return failed(status);
    // The port is a number, so it is filled by its own arg() call.
    out(QStringLiteral("ECHO %1@%2:%3 answered").arg(connection.node.aeTitle, connection.node.host).arg(connection.node.port));
    return 0;
}

// With --study, lists that study's series; otherwise lists the studies matching ID, name and date
// range. The options of the other branch are ignored.
int runFind(const Connection &connection, const Options &options)
{
    const QString study = options.value("--study");
    Status status;
    if (!study.isEmpty()) {
        // Tab-separated columns: series UID, modality, date, number, picture count, description.
        status = findSeries(connection, study, [](const SeriesRow &row) {
            out(QStringLiteral("SERIES\t%1\t%2\t%3\t%4\t%5\t%6")
                    .arg(row.seriesUid, orDash(row.modality), orDash(row.date), orDash(row.number),
                         countText(row.pictures), orDash(row.description)));
            return true;
        });
    } else {
        std::string error;
        // Both dates are read before either is checked. When both are malformed, `error` holds the
        // message for --to, the one written later.
        const auto from = dateOption(options, "--from", error);
        const auto to = dateOption(options, "--to", error);
        if (!from || !to)
            return usage(error);
        // Absent dates go into the query as null QDates.
        const StudyQuery query{options.value("--id"), options.value("--name"), *from, *to};
        status = findStudies(connection, query, [](const StudyRow &row) {
            out(QStringLiteral("STUDY\t%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
                    .arg(row.studyUid, orDash(row.date), orDash(row.patientId), orDash(row.patientName),
                         orDash(row.modalities), countText(row.series), countText(row.pictures),
                         orDash(row.description)));
            return true;
        });
    }
    return status.ok() ? 0 : failed(status);
}

// --study and --into are checked before any network call; --move switches the method from C-GET to
// C-MOVE.
int runGet(const Connection &connection, const Options &options)
{
    const RetrieveRequest request{options.value("--study"), options.value("--series"),
                                  options.move ? Method::Move : Method::Get};
    if (request.studyUid.isEmpty())
        return usage("get needs --study");
    const QString into = options.value("--into");
    if (into.isEmpty())
        return usage("get needs --into");
    // Only surname, given name and patient ID are read here; --birth-date and --sex are not used
    // by get.
    const imagora::RecordPatient patient{options.value("--surname"), options.value("--given"),
                                         options.value("--patient-id")};
    // A failed retrieval status exits with 1. Objects that were fetched but not filed are reported
    // in the lists below instead.
    const FetchResult result = fetchIntoRecord(connection, request, into, patient);
    if (!result.retrieval.status.ok())
        return failed(result.retrieval.status);
    for (const QString &path : result.filed)
        out(QStringLiteral("FILED\t%1").arg(path));
    for (const OtherPatientObject &other : result.otherPatient)
        out(QStringLiteral("OTHER-PATIENT\t%1\t%2\t%3").arg(other.file, orDash(other.patient.id),
                                                              orDash(imagora::personName(other.patient.name))));
    // Printed only when at least one object could not be read.
    if (result.unreadable > 0)
        out(QStringLiteral("UNREADABLE\t%1").arg(result.unreadable));
    // result.ok() chooses between 0 and kRefused.
    return result.ok() ? 0 : kRefused;
}

// Classifies each file, reads the record UIDs only when some file is not DICOM, then sends every
// item on one association and prints one line per answer.
int runSend(const Connection &connection, const Options &options)
{
    if (options.files.isEmpty())
        return usage("send needs at least one FILE");
    std::string error;
    // An absent --birth-date passes as a null QDate; only a malformed one stops here.
    const auto birth = dateOption(options, "--birth-date", error);
    if (!birth)
        return usage(error);
    const Patient patient{options.value("--surname"), options.value("--given"), options.value("--patient-id"),
                          *birth, options.value("--sex")};
    std::vector<SendItem> items;
    bool pictures = false;
    for (const QString &file : options.files) {
        // A DICOM Part 10 file has a 128-byte preamble followed by "DICM", so 132 bytes are read.
        // A file that cannot be opened gets an empty head and counts as a picture.
        QFile probe(file);
        QByteArray head;
        if (probe.open(QIODevice::ReadOnly))
            head = probe.read(132);
        const bool dicom = head.size() == 132 && head.mid(128, 4) == "DICM";
        pictures = pictures || !dicom;
        // The file's modification time becomes the picture's date, which is used when it is
        // converted.
        items.push_back({file, dicom, QFileInfo(file).lastModified()});
    }
    RecordUids uids;
    if (pictures) {
        const QString ini = options.value("--uids");
        if (ini.isEmpty())
            return usage("pictures need --uids INI, where the record's study and series are kept");
        uids = recordUids(ini);
        // An empty study UID is taken to mean the INI could not be written.
        if (uids.study.isEmpty())
            return cli::failure(kProgram, "cannot write " + ini.toStdString());
    }
    bool refused = false;
    const Status status = sendItems(connection, items, patient, uids, [&](int index, const ItemAnswer &answer) {
        // Records any item not stored, so the exit code can become kRefused once the association
        // ends.
        refused = refused || !answer.stored;
        // `index` refers to `items` in the order given, which is the order of the FILE arguments.
        const QString &file = items[static_cast<size_t>(index)].path;
        // A stored item with a warning from the node prints the warning as a third column.
        if (answer.stored)
            out(QStringLiteral("SENT\t%1%2").arg(file, answer.reason.isEmpty() ? QString() : QLatin1Char('\t') + answer.reason));
        else
            out(QStringLiteral("REFUSED\t%1\t%2").arg(file, answer.reason));
    });
    // A failed status exits with 1, even when some items were already refused.
    if (!status.ok())
        return failed(status);
    return refused ? kRefused : 0;
}

}  // namespace

// Help and version are answered first, so they work without a command or NODE.
int main(int argc, char **argv)
{
    if (auto code = cli::answerHelpOrVersion(kProgram, argc, argv))
        return *code;
    if (argc < 3)
        return usage("give a command (echo, find, get, send) and a NODE");
    // The command is checked before the QCoreApplication is created and before NODE is parsed.
    const std::string command = argv[1];
    if (command != "echo" && command != "find" && command != "get" && command != "send")
        return usage("unknown command " + command);
    QCoreApplication app(argc, argv);
    Connection connection;
    if (!parseNode(arg(argv[2]), connection.node))
        return usage("NODE is AE@HOST:PORT");
    Options options;
    if (const auto error = parse(argc, argv, options))
        return usage(*error);
    // Only send takes bare FILE arguments; for any other command, the first one is reported.
    if (!options.files.isEmpty() && command != "send")
        return usage("unexpected argument " + options.files.first().toStdString());
    if (!options.value("--aet").isEmpty())
        connection.local.aeTitle = options.value("--aet");
    if (!options.value("--port").isEmpty()) {
        bool ok = false;
        // toInt with `ok` rejects anything that is not a number, and the range check then limits
        // the value to TCP ports.
        connection.local.receivePort = options.value("--port").toInt(&ok);
        if (!ok || connection.local.receivePort < 1 || connection.local.receivePort > 65535)
            return usage("--port takes 1 to 65535");
    }
    if (!options.value("--timeout").isEmpty()) {
        bool ok = false;
        const int seconds = options.value("--timeout").toInt(&ok);
        if (!ok || seconds < 1 || seconds > 3600)
            return usage("--timeout takes 1 to 3600 seconds");
        // One value sets both the connect timeout and the per-answer timeout.
        connection.local.connectSeconds = connection.local.responseSeconds = seconds;
    }
    // An absent --ca leaves caFile empty.
    connection.node.caFile = options.value("--ca");
    // DCMTK's own log would repeat on standard error what this tool words once.
    OFLog::configure(OFLogger::FATAL_LOG_LEVEL);

    if (command == "echo")
        return runEcho(connection);
    if (command == "find")
        return runFind(connection, options);
    if (command == "get")
        return runGet(connection, options);
    // send is the remaining case, since the command was checked earlier.
    return runSend(connection, options);
}
