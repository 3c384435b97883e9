// Fetching a study or a series from a node into a scratch folder: by
// C-GET on the association the viewer opened, or by C-MOVE to the viewer's
// own receiver (Local::aeTitle at Local::receivePort) where the node only
// moves. Each object is written whole into the scratch folder; what reaches
// the record is decided afterwards by filing.h, so a cancelled or broken
// fetch leaves the record as it was.
#pragma once

#include "pacs/connection.h"

#include <QString>

#include <functional>

namespace imagora::pacs {

enum class Method { Get, Move };

struct RetrieveRequest {
    QString studyUid;
    QString seriesUid;  // empty: the whole study
    Method method = Method::Get;
};

// `received` objects written so far of `total` (-1 while the node has not said).
using RetrieveProgress = std::function<void(int received, int total)>;

struct RetrieveResult {
    Status status;
    int received = 0;   // objects written into the scratch folder
    int failed = 0;     // sub-operations the node reported failed
};

// Retrieves into `scratchFolder` (which must exist). Done only when the
// node reported the whole retrieval done without failures; otherwise the
// files written so far stay in the scratch folder for the caller to throw
// away.
RetrieveResult retrieve(const Connection &connection, const RetrieveRequest &request, const QString &scratchFolder,
                        const RetrieveProgress &progress = {}, const CancelPoll &cancel = {});

}  // namespace imagora::pacs
