// GDT items: the item file (the host's "EdGdt" INI file, section "ITEMS"
// "Count" and sections "ITEM1", "ITEM2", ... with "GDT", "Name", "Check"),
// the item lines " <[code]name[code]>" in a text, their protection and their
// export.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QTextDocument;

namespace scribo {

struct GdtItem {
    QString code;
    QString name;
    bool checked = false;
};

// The counted items in item order; an item without code keeps its row.
std::vector<GdtItem> readGdtItems();

// " <[" + code + "]" + name + "[" + code + "]>".
QString itemLine(const GdtItem &item);

// Appends the item's line as a new paragraph and protects it: the two code
// parts hidden, the line head protected and a protected ":" after it. True
// when the line was found and protected.
bool appendProtectedItem(QTextDocument &document, const GdtItem &item);

// For each item with a code, in order, the first of `lines` that contains
// its item line, each preceded by CR LF; empty when none is found.
QString exportItems(const std::vector<GdtItem> &items, const QStringList &lines);

}  // namespace scribo
