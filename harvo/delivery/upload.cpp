/*
 * Uploads one file with libcurl and reports its stages through the caller's callbacks. uploadFile
 * checks the host and the scheme, opens the file and takes its size, then configure sets up one
 * easy handle and uploadAddress builds its escaped URL. perform drives that handle through a multi
 * handle on the calling thread and asks poll between rounds, while serverReply and
 * transferProgress record in a shared Transfer whether a session stood and how the server closed
 * the data. Afterwards the libcurl result, confirmed and the byte count decide Sent, and loggedIn
 * splits failures into NotSent and ConnectionFailed.
 */
#include "delivery/upload.h"

#include "tool/text.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace harvo {

namespace {

// The longest wait for socket activity in one round of perform, and so the longest gap between two
// poll calls while libcurl waits.
constexpr long kPollMilliseconds = 50;

// CURL and CURLM are the same type to C++, so each has its own deleter.
struct EasyFree {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiFree {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct FileClose {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// What the callbacks see of one upload.
struct Transfer {
    // A reference to the caller's callbacks, so a Transfer must not outlive the SendProgress given
    // to uploadFile; the read, header and progress callbacks all reach this struct through their
    // data pointers.
    const SendProgress &progress;
    std::FILE *file = nullptr;
    Scheme scheme;
    // Set on the FTP login reply 230, or on the first bytes out for the other schemes; after a
    // failure it chooses NotSent over ConnectionFailed.
    bool loggedIn = false;
    bool dataOpened = false;   // FTP: the server opened the data connection; others: bytes went out
    // Stays 0 until the data connection opened; then the first reply of 200 or more, such as 226
    // or 451, is kept.
    int completion = 0;        // FTP: the server's reply after the data
};

void announce(const Transfer &transfer, SendStage stage)
{
    if (transfer.progress.stage)
        transfer.progress.stage(stage);
}

// The three-digit code that starts a reply line, 0 for a continuation line.
int replyCode(const char *line, std::size_t length)
{
    // Only a final line counts: "226 Transfer complete" gives 226, while the continuation
    // "226-Done" ('-' at index 3) or "22 x" gives 0.
    if (length < 4 || line[3] != ' ')
        return 0;
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return 0;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

// libcurl hands every reply line of an FTP server to the header callback.
std::size_t serverReply(char *line, std::size_t size, std::size_t count, void *data)
{
    auto &transfer = *static_cast<Transfer *>(data);
    if (transfer.scheme != Scheme::Ftp)
        return size * count;
    const int code = replyCode(line, size * count);
    // The flags make each stage announce only once, even if the server repeats a 230 or 150.
    if (code == 230 && !transfer.loggedIn) {
        transfer.loggedIn = true;
        announce(transfer, SendStage::Connected);
    } else if ((code == 125 || code == 150) && !transfer.dataOpened) {
        transfer.dataOpened = true;
        announce(transfer, SendStage::Sending);
    } else if (code >= 200 && transfer.dataOpened && transfer.completion == 0) {
        // Taken only after a 125 or 150, so the login and folder replies before the data never
        // count as the completion.
        transfer.completion = code;
    }
    return size * count;
}

// SFTP and HTTPS tell no login of their own: the first bytes that go out
// mean the session stands.
int transferProgress(void *data, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    auto &transfer = *static_cast<Transfer *>(data);
    if (transfer.scheme != Scheme::Ftp && sent > 0 && !transfer.dataOpened) {
        transfer.loggedIn = transfer.dataOpened = true;
        announce(transfer, SendStage::Connected);
        announce(transfer, SendStage::Sending);
    }
    return 0;
}

std::size_t readChunk(char *buffer, std::size_t size, std::size_t count, void *data)
{
    auto &transfer = *static_cast<Transfer *>(data);
    const std::size_t read = std::fread(buffer, 1, size * count, transfer.file);
    // fread returning 0 at end of file ends the upload; a read error aborts it instead, so a
    // half-read file is not sent as if it were whole.
    return std::ferror(transfer.file) ? CURL_READFUNC_ABORT : read;
}

// A host name or address that cannot change the rest of the address.
bool plainHost(const std::string &host)
{
    // Rejects blanks and control characters, the delimiters '/', '\\', '@', '?', '#' and '%', and
    // every byte from 0x7F up; colons pass for v6 addresses. "user@host" is refused, "fe80::1"
    // passes, and empty text is refused.
    for (unsigned char c : host)
        if (c <= ' ' || c == '/' || c == '\\' || c == '@' || c == '?' || c == '#' || c == '%' || c >= 0x7F)
            return false;
    return !host.empty();
}

const char *urlScheme(Scheme scheme)
{
    switch (scheme) {
    case Scheme::Sftp:
        return "sftp";
    case Scheme::Https:
        return "https";
    case Scheme::Ftp:
        break;
    }
    return "ftp";
}

// "scheme://host:port/folder/name" with every folder and the name escaped,
// so that no setting or file name can add a command or another place. An
// SFTP folder not starting with '/' lies in the account's home ("/~/").
std::string uploadAddress(CURL *easy, const DeliverySettings &settings, const std::string &name)
{
    auto escaped = [easy](const std::string &text) {
        char *escapedText = curl_easy_escape(easy, text.c_str(), static_cast<int>(text.size()));
        std::string result = escapedText ? escapedText : "";
        curl_free(escapedText);
        return result;
    };
    // After parseServer a colon can only stand in a v6 address, which is put in brackets so the
    // port stays separate.
    const bool literalV6 = settings.server.find(':') != std::string::npos;
    std::string address = std::string(urlScheme(settings.scheme)) + "://" +
                          (literalV6 ? "[" + settings.server + "]" : settings.server) + ":" +
                          std::to_string(settings.portOrDefault()) + "/";
    if (settings.scheme == Scheme::Sftp && (settings.folder.empty() || settings.folder.front() != '/'))
        address += "~/";
    std::string segment;
    // The appended '/' flushes the last segment; '/' and '\\' both split segments and empty ones
    // are dropped, so "a//b\\c" becomes "a/b/c/".
    for (char c : settings.folder + "/") {
        if (c != '/' && c != '\\') {
            segment += c;
            continue;
        }
        if (!segment.empty())
            address += escaped(segment) + "/";
        segment.clear();
    }
    return address + escaped(name);
}

std::string fileName(const std::string &path)
{
    // Only '/' separates, so a name keeps any backslash it holds.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void configure(CURL *easy, const DeliverySettings &settings, Transfer &transfer, curl_off_t size, char *errors)
{
    const long timeout = settings.timeoutSeconds;
    // Limits the handle to the one scheme's protocol, so the URL cannot make it use another.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, urlScheme(settings.scheme));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // errors must stay alive until the handle is freed; uploadFile frees the handle with
    // easy.reset() while errors is still in scope.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, size);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(easy, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, serverReply);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, transferProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
    // With no user nothing is set and libcurl uses its own default, anonymous for FTP.
    if (!settings.user.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, settings.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, settings.password.c_str());
    }
    switch (settings.scheme) {
    case Scheme::Ftp:
        curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);
        // CURLUSESSL_TRY goes on in plain text when the server refuses TLS; CURLUSESSL_ALL fails
        // the connection instead.
        curl_easy_setopt(easy, CURLOPT_USE_SSL, settings.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY);
        break;
    case Scheme::Sftp:
        // Without a key callback libcurl refuses every host whose key the
        // file does not hold.
        curl_easy_setopt(easy, CURLOPT_SSH_KNOWNHOSTS, settings.knownHosts.c_str());
        if (settings.keyFile.empty()) {
            curl_easy_setopt(easy, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        } else {
            curl_easy_setopt(easy, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PUBLICKEY));
            curl_easy_setopt(easy, CURLOPT_SSH_PRIVATE_KEYFILE, settings.keyFile.c_str());
            // With a key file the password is kept off the login and serves only as the key's
            // passphrase.
            curl_easy_setopt(easy, CURLOPT_PASSWORD, nullptr);
            curl_easy_setopt(easy, CURLOPT_KEYPASSWD, settings.password.c_str());
        }
        break;
    case Scheme::Https:
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        break;
    }
}

// Whether the server confirmed the whole transfer, by its scheme's rule.
bool confirmed(CURL *easy, const Transfer &transfer)
{
    switch (transfer.scheme) {
    case Scheme::Ftp:
        // Only 226 and 250 count as success; any other final reply, or none, does not.
        return transfer.completion == 226 || transfer.completion == 250;
    case Scheme::Sftp:
        return true;  // every write and the close were acknowledged, or libcurl failed
    case Scheme::Https:
        break;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status == 200 || status == 201 || status == 204;
}

// Runs the transfer on this thread, polling the caller between rounds.
CURLcode perform(CURL *easy, const SendProgress &progress)
{
    std::unique_ptr<CURLM, MultiFree> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    // Kept when the loop leaves because poll returned false before libcurl reported the end.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; running > 0;) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        int queued = 0;
        // Drained every round; the done message carries the transfer's own result.
        while (const CURLMsg *message = curl_multi_info_read(multi.get(), &queued))
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        if (running == 0)
            break;
        if (progress.poll && !progress.poll())
            break;
        curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
    }
    // Detached before the multi handle is freed at scope end, so the easy handle stays usable for
    // the getinfo calls that follow.
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

}  // namespace

bool schemeSupported(Scheme scheme)
{
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    for (const char *const *protocol = info ? info->protocols : nullptr; protocol && *protocol; ++protocol)
        if (std::strcmp(*protocol, urlScheme(scheme)) == 0)
            return true;
    return false;
}

SendResult uploadFile(const DeliverySettings &settings, const std::string &file, const SendProgress &progress)
{
    // Connecting is announced before any check, so even a failed check shows as a connection
    // attempt.
    if (progress.stage)
        progress.stage(SendStage::Connecting);
    if (!plainHost(settings.server))
        return {SendOutcome::ConnectionFailed, "the server name is not a host name"};
    if (!schemeSupported(settings.scheme))
        return {SendOutcome::ConnectionFailed, std::string("this libcurl cannot send by ") + schemeName(settings.scheme)};
    std::unique_ptr<std::FILE, FileClose> source(std::fopen(tavro::platform::onSystem(file), "rb"));
    struct stat status {};
    // A missing or unreadable file is NotSent, not a connection failure, since no server was
    // tried.
    if (!source || ::fstat(fileno(source.get()), &status) != 0)
        return {SendOutcome::NotSent, "the file cannot be read"};
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    if (!easy)
        return {SendOutcome::ConnectionFailed, "no session"};

    Transfer transfer{progress, source.get(), settings.scheme};
    char errors[CURL_ERROR_SIZE] = {};
    configure(easy.get(), settings, transfer, status.st_size, errors);
    const std::string address = uploadAddress(easy.get(), settings, tavro::platform::toSystem(fileName(file)));
    curl_easy_setopt(easy.get(), CURLOPT_URL, address.c_str());

    const CURLcode code = perform(easy.get(), progress);
    curl_off_t uploaded = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_SIZE_UPLOAD_T, &uploaded);
    long answer = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &answer);
    const bool serverConfirmed = code == CURLE_OK && confirmed(easy.get(), transfer);
    announce(transfer, SendStage::Disconnecting);
    easy.reset();

    // A confirmed transfer counts only when the uploaded byte count equals the size from fstat.
    if (serverConfirmed && uploaded == status.st_size)
        return {SendOutcome::Sent, {}};
    std::string error = errors[0] ? errors : curl_easy_strerror(code);
    // When libcurl reported success the failure lies with the server's answer, so libcurl's
    // message is replaced.
    if (code == CURLE_OK)
        error = settings.scheme == Scheme::Https && answer != 0 ? "the server answered " + std::to_string(answer)
                                                                : "the server did not confirm the whole file";
    // An SFTP session that stood but could not write the file.
    if (settings.scheme == Scheme::Sftp && (code == CURLE_UPLOAD_FAILED || code == CURLE_REMOTE_FILE_NOT_FOUND ||
                                            code == CURLE_REMOTE_ACCESS_DENIED))
        transfer.loggedIn = true;
    // A refused account is no session, whichever scheme said so.
    const bool refused = settings.scheme == Scheme::Https && (answer == 401 || answer == 403);
    // FTP with 230 and then a refused upload is NotSent; HTTPS 401 after bytes went out is
    // ConnectionFailed despite loggedIn.
    return {transfer.loggedIn && !refused ? SendOutcome::NotSent : SendOutcome::ConnectionFailed, error};
}

}  // namespace harvo
