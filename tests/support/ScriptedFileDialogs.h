#pragma once

#include "common/gui/FileDialogs.h"

#include <deque>

namespace velloran::test {

// Stands in for the file dialogs: answers each from a script (an unscripted dialog is cancelled) and
// records what each showed.
class ScriptedFileDialogs final : public FileDialogs {
public:
    struct Shown {
        QString caption;
        QString where; // the folder an open dialog starts in, the file a save dialog suggests
        QStringList filters;
    };

    std::optional<QString> openFile(QWidget*, const QString& caption, const QString& folder,
                                    const QStringList& filters) override {
        shown.push_back({caption, folder, filters});
        if (opens.empty())
            return std::nullopt;
        const QString path = opens.front();
        opens.pop_front();
        return path;
    }
    std::optional<SaveChoice> saveFile(QWidget*, const QString& caption, const QString& suggested,
                                       const QStringList& filters) override {
        shown.push_back({caption, suggested, filters});
        if (saves.empty())
            return std::nullopt;
        const SaveChoice choice = saves.front();
        saves.pop_front();
        return choice;
    }

    std::deque<QString> opens;
    std::deque<SaveChoice> saves;
    std::vector<Shown> shown;
};

} // namespace velloran::test
