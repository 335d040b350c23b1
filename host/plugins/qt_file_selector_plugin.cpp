/*
 * Maps each file request onto one of QFileDialog's static calls, which block until the user is
 * done. Single paths pass through chosen(), which turns the empty string of a cancelled dialog
 * into nullopt, while openFiles() returns an empty list in that case.
 */
#include "host/plugins/qt_file_selector_plugin.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace {

QWidget* dialogParent()
{
    // Null when no window of the application is active; the dialog then opens without a parent.
    return QApplication::activeWindow();
}

std::optional<QString> chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

QString QtFileSelectorPlugin::nameFilter(const QList<TypeGroup>& groups)
{
    QStringList filters;
    for (const TypeGroup& group : groups) {
        QStringList patterns;
        for (const QString& ext : group.extensions)
            patterns << QStringLiteral("*.") + ext;
        // A group without extensions adds no entry instead of one with empty brackets. If no group
        // has any, the filter string is empty and the dialog does not filter.
        if (!patterns.isEmpty())
            filters << QStringLiteral("%1 (%2)").arg(group.label, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> QtFileSelectorPlugin::openFile(const Options& options)
{
    return chosen(QFileDialog::getOpenFileName(dialogParent(), options.title, options.initialDirectory,
                                               nameFilter(options.acceptedTypes)));
}

QStringList QtFileSelectorPlugin::openFiles(const Options& options)
{
    return QFileDialog::getOpenFileNames(dialogParent(), options.title, options.initialDirectory,
                                         nameFilter(options.acceptedTypes));
}

std::optional<QString> QtFileSelectorPlugin::saveFile(const Options& options)
{
    QString start = options.initialDirectory;
    // Folder /home/a and name b.pdf start the dialog at /home/a/b.pdf; without a folder the bare
    // name is passed.
    if (!options.suggestedName.isEmpty())
        start = start.isEmpty() ? options.suggestedName : QDir(start).filePath(options.suggestedName);
    return chosen(
        QFileDialog::getSaveFileName(dialogParent(), options.title, start, nameFilter(options.acceptedTypes)));
}

std::optional<QString> QtFileSelectorPlugin::directory(const Options& options)
{
    return chosen(QFileDialog::getExistingDirectory(dialogParent(), options.title, options.initialDirectory));
}
