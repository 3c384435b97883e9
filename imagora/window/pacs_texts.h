// The words of a PACS outcome in the user's language: one text per
// outcome, with DCMTK's detail after it where there is one.
#pragma once

#include "pacs/connection.h"

#include <QString>

#include <functional>

namespace imagora {

using PacsText = std::function<QString(int, const char *)>;

QString pacsStatusText(const pacs::Status &status, const PacsText &tx);

}  // namespace imagora
