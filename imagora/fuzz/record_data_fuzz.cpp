// Fuzzes the viewer's record block reader in both forms. Whatever the
// bytes, a block is read whole or refused; what is read is written again
// and reads back the same.
#include "record/data.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace imagora;
    for (BlockForm form : {BlockForm::Database, BlockForm::File}) {
        const ReadResult read = readRecordData(std::span(data, size), form);
        if (read.status != ReadResult::Ok) {
            if (!read.record.items.empty() || read.record.report)
                std::abort();
            continue;
        }
        const auto block = writeRecordData(read.record, form);
        if (!block)
            continue;
        const ReadResult again = readRecordData(*block, form);
        if (again.status != ReadResult::Ok || again.record.items.size() != read.record.items.size())
            std::abort();
        for (size_t i = 0; i < read.record.items.size(); ++i)
            if (again.record.items[i].data != read.record.items[i].data ||
                again.record.items[i].name != read.record.items[i].name)
                std::abort();
    }
    return 0;
}
