// The record layer's hooks and their defaults.
#include "records/services.h"

namespace tavro::hooks {

namespace {

RecordsServices services;

}  // namespace

RecordsServices &recordsServices()
{
    return services;
}

int32_t lockedRecordPanel(int size, const std::string &text, bool more)
{
    return services.lockedRecordPanel ? services.lockedRecordPanel(size, text, more) : 0;
}

}  // namespace tavro::hooks
