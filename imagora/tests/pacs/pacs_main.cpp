// The PACS tests run with a Qt Core application (processes, sockets) and
// DCMTK's log kept to errors that matter.
#include <gtest/gtest.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    OFLog::configure(qEnvironmentVariableIsSet("IMAGORA_PACS_DEBUG") ? OFLogger::DEBUG_LOG_LEVEL : OFLogger::FATAL_LOG_LEVEL);
    return RUN_ALL_TESTS();
}
