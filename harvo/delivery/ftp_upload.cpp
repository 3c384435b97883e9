/*
 * Uploads one file by FTP through libcurl's multi interface on the calling thread. The caller's
 * poll callback runs between rounds and can stop the transfer. The header callback follows the
 * server's reply codes to report the stages and to record the reply after the data. The result
 * counts as sent only when libcurl succeeded, the server answered 226 or 250, and the uploaded
 * byte count equals the file's size. Otherwise, whether login had happened decides between NotSent
 * and ConnectionFailed.
 */
#include "delivery/ftp_upload.h"

#include "tool/text.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace harvo {

namespace {

// The longest wait in curl_multi_poll per round, which bounds how long the caller's poll callback
// can go without being called while the transfer is idle.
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
    // A reference into the caller's progress callbacks, which live for the whole of uploadFile.
    const FtpProgress &progress;
    std::FILE *file = nullptr;
    bool loggedIn = false;
    bool dataOpened = false;   // the server opened the data connection
    // Stays 0 until a reply of 200 or more arrives after the data connection opened.
    int completion = 0;        // the server's reply after the data
};

void announce(const Transfer &transfer, FtpStage stage)
{
    if (transfer.progress.stage)
        transfer.progress.stage(stage);
}

// The three-digit code that starts a reply line, 0 for a continuation line.
int replyCode(const char *line, std::size_t length)
{
    // For example, "230 Logged in" gives 230. "230-Welcome", the start or middle of a multi-line
    // reply, gives 0, as does any line shorter than four bytes.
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

// libcurl hands every reply line of the server to the header callback.
std::size_t serverReply(char *line, std::size_t size, std::size_t count, void *data)
{
    auto &transfer = *static_cast<Transfer *>(data);
    const int code = replyCode(line, size * count);
    // Each stage is announced once. The completion code is taken only after 125 or 150, so earlier
    // replies such as 227 or 200 do not count as the answer to the data.
    if (code == 230 && !transfer.loggedIn) {
        transfer.loggedIn = true;
        announce(transfer, FtpStage::Connected);
    } else if ((code == 125 || code == 150) && !transfer.dataOpened) {
        transfer.dataOpened = true;
        announce(transfer, FtpStage::Sending);
    } else if (code >= 200 && transfer.dataOpened && transfer.completion == 0) {
        transfer.completion = code;
    }
    // The full length must be returned; libcurl treats any other value as an error and stops the
    // transfer.
    return size * count;
}

std::size_t readChunk(char *buffer, std::size_t size, std::size_t count, void *data)
{
    auto &transfer = *static_cast<Transfer *>(data);
    const std::size_t read = std::fread(buffer, 1, size * count, transfer.file);
    // Returning 0 at end of file ends the upload. A read error aborts it instead of sending a
    // short file.
    return std::ferror(transfer.file) ? CURL_READFUNC_ABORT : read;
}

// A host name or address that cannot change the rest of the address.
bool plainHost(const std::string &host)
{
    // Rejects spaces and control characters, slashes, '@', '?', '#', '%' and non-ASCII bytes. ':'
    // is allowed so that IPv6 literals pass, and an empty name is rejected.
    for (unsigned char c : host)
        if (c <= ' ' || c == '/' || c == '\\' || c == '@' || c == '?' || c == '#' || c == '%' || c >= 0x7F)
            return false;
    return !host.empty();
}

// "ftp://host:port/folder/name/" with every folder and the name escaped,
// so that no setting or file name can add a command or another place.
std::string uploadAddress(CURL *easy, const FtpSettings &settings, const std::string &name)
{
    auto escaped = [easy](const std::string &text) {
        // A failed escape yields an empty string rather than a null pointer.
        char *escapedText = curl_easy_escape(easy, text.c_str(), static_cast<int>(text.size()));
        std::string result = escapedText ? escapedText : "";
        curl_free(escapedText);
        return result;
    };
    // Any ':' marks an IPv6 literal, which must be bracketed before the port is added.
    const bool literalV6 = settings.server.find(':') != std::string::npos;
    std::string address = "ftp://" + (literalV6 ? "[" + settings.server + "]" : settings.server) + ":" +
                          std::to_string(settings.port) + "/";
    std::string segment;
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
    // Only '/' separates here, so "a/b/r.html" gives "r.html", and a path without '/' is returned
    // whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void configure(CURL *easy, const FtpSettings &settings, Transfer &transfer, curl_off_t size, char *errors)
{
    // Held as long because these options are read through varargs as long; passing an int there is
    // not enough.
    const long timeout = settings.timeoutSeconds;
    // Only ftp is allowed as the protocol.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    // libcurl is told not to use signals, so its timeouts do not rely on them while it runs on the
    // caller's thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The buffer must hold CURL_ERROR_SIZE bytes and outlive the transfer; uploadFile's local
    // array does both.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, size);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(easy, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, serverReply);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_USE_SSL, settings.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // A transfer slower than 1 byte per second for the timeout's seconds is aborted.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    // With no user set, no credentials are passed and libcurl's default login applies.
    if (!settings.user.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, settings.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, settings.password.c_str());
    }
}

// Runs the transfer on this thread, polling the caller between rounds.
CURLcode perform(CURL *easy, const FtpProgress &progress)
{
    std::unique_ptr<CURLM, MultiFree> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    // Starts as aborted, so leaving the loop through the poll callback, or without a DONE message,
    // reports an aborted transfer.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; running > 0;) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        int queued = 0;
        // Drains every queued message; the DONE message carries the transfer's own result code.
        while (const CURLMsg *message = curl_multi_info_read(multi.get(), &queued))
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        if (running == 0)
            break;
        if (progress.poll && !progress.poll())
            break;
        curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
    }
    // The handle is removed before the multi handle is freed on return, because the easy handle is
    // cleaned up later by the caller.
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

}  // namespace

// Connecting is announced before any check, so a rejected host or unreadable file ends with no
// Disconnecting stage.
FtpResult uploadFile(const FtpSettings &settings, const std::string &file, const FtpProgress &progress)
{
    if (progress.stage)
        progress.stage(FtpStage::Connecting);
    if (!plainHost(settings.server))
        return {FtpOutcome::ConnectionFailed, "the server name is not a host name"};
    std::unique_ptr<std::FILE, FileClose> source(std::fopen(tavro::platform::onSystem(file), "rb"));
    struct stat status {};
    // fstat on the open file gives the size that the upload is declared with and later compared
    // against.
    if (!source || ::fstat(fileno(source.get()), &status) != 0)
        return {FtpOutcome::NotSent, "the file cannot be read"};
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    if (!easy)
        return {FtpOutcome::ConnectionFailed, "no FTP session"};

    Transfer transfer{progress, source.get()};
    char errors[CURL_ERROR_SIZE] = {};
    configure(easy.get(), settings, transfer, status.st_size, errors);
    // Only the file's last path component is sent, converted to the system's encoding and escaped.
    const std::string address = uploadAddress(easy.get(), settings, tavro::platform::toSystem(fileName(file)));
    curl_easy_setopt(easy.get(), CURLOPT_URL, address.c_str());

    const CURLcode code = perform(easy.get(), progress);
    curl_off_t uploaded = 0;
    // Read before the handle is freed; a transfer that never started leaves 0.
    curl_easy_getinfo(easy.get(), CURLINFO_SIZE_UPLOAD_T, &uploaded);
    announce(transfer, FtpStage::Disconnecting);
    // Freeing the easy handle closes the connection before the outcome is decided.
    easy.reset();

    // Only 226 or 250 after the data count as the server's confirmation that the file was stored.
    const bool confirmed = transfer.completion == 226 || transfer.completion == 250;
    if (code == CURLE_OK && confirmed && uploaded == status.st_size)
        return {FtpOutcome::Sent, {}};
    // libcurl's own message is preferred over the generic text for the code. If libcurl reported
    // success but the check above failed, the reply was missing or the file was sent short.
    std::string error = errors[0] ? errors : curl_easy_strerror(code);
    if (code == CURLE_OK)
        error = "the server did not confirm the whole file";
    // A failure after the 230 login reply counts as NotSent; before it, as ConnectionFailed.
    return {transfer.loggedIn ? FtpOutcome::NotSent : FtpOutcome::ConnectionFailed, error};
}

}  // namespace harvo
