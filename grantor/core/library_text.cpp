/*
 * Converts paths between QString and file system bytes through QFile's name encoding.
 */
#include "core/library_text.h"

#include <QFile>

namespace grantor {

std::string toPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString fromPath(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace grantor
