#include "common/gui/FileDialogs.h"

#include <QFileDialog>

namespace velloran {

std::optional<QString> QtFileDialogs::openFile(QWidget* parent, const QString& caption, const QString& folder,
                                               const QStringList& filters) {
    QFileDialog dialog(parent, caption, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<FileDialogs::SaveChoice> QtFileDialogs::saveFile(QWidget* parent, const QString& caption,
                                                               const QString& suggested,
                                                               const QStringList& filters) {
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // a name typed without a suffix still ends in .csv, as every filter offers
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // a platform dialog may report its filter in words of its own: the first one then stands
    const auto filter = filters.indexOf(dialog.selectedNameFilter());
    return SaveChoice{dialog.selectedFiles().front(), filter < 0 ? 0 : static_cast<int>(filter)};
}

} // namespace velloran
