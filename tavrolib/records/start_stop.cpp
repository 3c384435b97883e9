// What the record layer provides to the core and the workplace layer.
#include "records/start_stop.h"

#include "core/frame/hooks.h"
#include "records/database/state.h"
#include "records/header/state.h"
#include "tavrolib/c06_records.h"
#include "workplace/services.h"

namespace tavro::lifecycle {

void provideRecordsServices()
{
    // The record database follows the program's application mode.
    hooks::coreServices().applicationModeChanged = [](int32_t mode) {
        if (mode == 2)
            resetBirthNumberMode();
        copyHeaderIdentifier();
    };
    // The zone publishes and applies the database's sort rule and the
    // header's birth-number mode among the national settings.
    hooks::WorkplaceServices &workplace = hooks::workplaceServices();
    workplace.chSortsAsOneLetter = [] { return database::state.raditCh; };
    workplace.setChSortsAsOneLetter = [](bool on) { C06_SetRaditChForced(on); };
    workplace.birthNumberMode = [] { return header::state.birthNumberMode; };
    workplace.setBirthNumberMode = [](uint8_t mode) {
        header::state.birthNumberMode = header::veterinary() ? 0 : mode;
    };
    workplace.databaseFolderFile = [](int32_t database, std::string_view name) {
        const std::string file(name);
        const char *path = C06_GetDbFolderFile(database, file.c_str(), -2);
        return std::string(path ? path : "");
    };
}

}  // namespace tavro::lifecycle
