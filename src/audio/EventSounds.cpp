/*
 * Finds a sound file in the first folder that has it and plays it, doing nothing without an output
 * or a file.
 */
#include "audio/EventSounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace korvel {

QString LocateSound(const QString& fileName) {
    const QString program = QCoreApplication::applicationDirPath();
    // Searched in order: program folder, its relative data folder, then current folder; an empty
    // program path leaves an empty entry, skipped below.
    const QStringList folders = {
        program, program.isEmpty() ? QString() : program + QStringLiteral("/../" KORVEL_DATADIR),
        QDir::currentPath()};
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        const QFileInfo file(QDir(folder), fileName);
        if (file.isFile()) return file.absoluteFilePath();
    }
    return {};
}

void EventSounds::play(const QString& fileName) {
    if (!output_) return;
    const QString path = LocateSound(fileName);
    if (path.isEmpty()) return;
    output_->PlayFile(path);
}

} // namespace korvel
