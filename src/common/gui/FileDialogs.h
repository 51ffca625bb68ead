#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace velloran {

// Every file dialog of the program goes through this interface, so that tests can pick the files.
// Filters are name filters such as "Device list (*.csv)".
class FileDialogs {
public:
    // A file to write and the index of the filter the user chose for it.
    struct SaveChoice {
        QString path;
        int filter = 0;
    };

    virtual ~FileDialogs() = default;

    // The file to read, looked for first in `folder`; nullopt when the user cancels.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& caption, const QString& folder,
                                            const QStringList& filters) = 0;
    // The file to write, starting at `suggested`; the dialog asks before an existing file is replaced.
    virtual std::optional<SaveChoice> saveFile(QWidget* parent, const QString& caption,
                                               const QString& suggested, const QStringList& filters) = 0;
};

class QtFileDialogs final : public FileDialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& caption, const QString& folder,
                                    const QStringList& filters) override;
    std::optional<SaveChoice> saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                                       const QStringList& filters) override;
};

} // namespace velloran
