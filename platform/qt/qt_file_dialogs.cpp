/*
 * Runs a modal file dialog for an open or save request and returns the chosen path, or an empty
 * string when nothing was chosen. The order of the name filters matters: a position in that list,
 * counted from 1, selects the initial filter and later goes with a saved path to
 * WithFilterExtension.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

std::string QtFileDialogs::Show(const FileDialogRequest& request) {
    QWidget* parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    QFileDialog dialog(parent, QString::fromStdString(request.Title));
    const bool save = request.Mode == FileDialogMode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);

    QStringList filters;
    for (const std::string& f : NameFilters(request.Filter))
        filters << QString::fromStdString(f);
    dialog.setNameFilters(filters);
    // An index of 2 selects filters[1]; 0 or a number past the end leaves the dialog's own choice.
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.FilterIndex - 1]);

    // An absolute FileName decides the directory and overrides Folder; only its last part is
    // proposed as the name.
    const QFileInfo proposed(QString::fromStdString(request.FileName));
    if (!request.FileName.empty() && proposed.isAbsolute())
        dialog.setDirectory(proposed.absolutePath());
    else if (!request.Folder.empty())
        dialog.setDirectory(QString::fromStdString(request.Folder));
    if (!request.FileName.empty())
        dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted)
        return std::string();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::string();
    const std::string path = chosen.first().toStdString();
    if (!save)
        return path;
    // indexOf gives -1 for no match, so this becomes 0 then, and 1 for the first filter.
    const int filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return WithFilterExtension(path, request.Filter, filterIndex);
}

} // namespace platform
