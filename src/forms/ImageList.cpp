/*
 * Hands out the icons of the fixed image indexes, loading each SVG resource once and keeping it in
 * a cache for the rest of the run.
 */
#include "ImageList.h"

#include <QHash>
#include <QString>

namespace korvel {

namespace {
constexpr int kIndexes[] = {2, 26, 27, 28, 39, 73, 81, 82, 83, 84, 85, 86, 87, 88, 89};
}

bool ImageList::has(int index) {
    // A linear scan of the fifteen held indexes.
    for (int i : kIndexes)
        if (i == index) return true;
    return false;
}

QIcon ImageList::icon(int index) {
    if (!has(index)) return {};
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    if (it == cache.end()) it = cache.insert(index, QIcon(QStringLiteral(":/icons/%1.svg").arg(index)));
    return *it;
}

} // namespace korvel
