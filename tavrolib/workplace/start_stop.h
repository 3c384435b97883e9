// The workplace layer's part in the library's start and stop
// (library/start_stop.cpp runs the steps in their order).
#pragma once

#include <string_view>

namespace tavro::lifecycle {

// Registers what the workplace layer provides to the core.
void provideWorkplaceServices();

// Path system and workplace.
void startIniPathModifier();
void stopIniPathModifier();
void recordApplicationPath(std::string_view executablePath);
void startFolderEmulation();
void stopFolderEmulation();
void clearCurrentUser();
void readComputerAndUserNames();
void resetApplicationTitle();
void initPathSystemFromVersionFile();

// Shell links.
void endComponentObjectUse();

// The shared memory zone.
void createZoneObject();
void deleteZoneObject();

}  // namespace tavro::lifecycle
