/*
 * Copies one file into the report under a frame of dash line, optional heading, indented path and
 * dot line, decoding service logs first and writing everything straight through writeDirect.
 */
#include "report/file_append.h"

#include "output/layout.h"
#include "report/service_log.h"
#include "tool/files.h"

#include "tavrolib/c00_files.h"

#include <algorithm>

namespace harvo {

namespace {

std::string frame(const ReportWriter &writer, const std::string &file, const std::string &heading)
{
    std::string text = dashLine();
    if (!heading.empty())
        text += (writer.html() ? "<strong>" + writer.escaped(heading) + "</strong>" : heading) + kCrLf;
    return text + "   " + writer.escaped(oneLine(file)) + kCrLf + dotLine();
}

}  // namespace

bool appendFileToReport(ReportWriter &writer, const std::string &file, const std::string &heading,
                        AppendMode mode, const LogRules &rules)
{
    const tavro::platform::BinaryFile source(file);
    if (!source.isOpen())
        return false;
    // An oversized file still gets its frame and a size line, but the call returns false because
    // its content is absent.
    if (source.size() > kMaxAppendedFile) {
        writer.writeDirect(frame(writer, file, heading) +
                           format("   - file not included: %llu bytes", static_cast<unsigned long long>(source.size())) +
                           kCrLf);
        return false;
    }
    std::string content(static_cast<std::size_t>(source.size()), '\0');
    if (!source.read(0, content.data(), content.size()))
        return false;
    if (mode == AppendMode::ServiceLog) {
        content = unscrambledLog(std::move(content), rules.mask);
        if (rules.removePersonalData)
            content = withoutPersonalData(std::move(content), C00_ZjistiCestuJmeno(file.c_str(), 1, nullptr, -1));
    }
    // A zero byte would end the report's text for many readers.
    std::replace(content.begin(), content.end(), '\0', '?');
    return writer.writeDirect(frame(writer, file, heading) + writer.escaped(content) + kCrLf);
}

}  // namespace harvo
