#pragma once

#include "common/gui/MessageBoxes.h"

#include <QStringList>

#include <deque>

namespace velloran::test {

// Stands in for the message boxes: records every box shown and answers questions from a script
// (an unscripted question is answered No, an unscripted confirmation Cancel).
class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        QString kind; // "error", "warning", "information", "errorList", "question", "confirm", "choose"
        QString text;
        QStringList rows; // of an error list
    };

    void error(QWidget*, const QString& text) override { shown.push_back({"error", text, {}}); }
    void warning(QWidget*, const QString& text) override { shown.push_back({"warning", text, {}}); }
    void information(QWidget*, const QString& text) override { shown.push_back({"information", text, {}}); }
    void errorList(QWidget*, const QString& text, const QStringList& rows) override {
        shown.push_back({"errorList", text, rows});
    }
    bool question(QWidget*, const QString& text) override { return answer("question", text); }
    bool confirm(QWidget*, const QString& text) override { return answer("confirm", text); }
    // The next scripted button, or the default one.
    int choose(QWidget*, const QString& text, const QStringList&, int defaultButton) override {
        shown.push_back({"choose", text, {}});
        if (choices.empty())
            return defaultButton;
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }

    void answerNext(bool yes) { answers.push_back(yes); }
    QStringList texts() const {
        QStringList all;
        for (const auto& box : shown)
            all << box.text;
        return all;
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    std::deque<int> choices; // for choose: the index of the button pressed

private:
    bool answer(const QString& kind, const QString& text) {
        shown.push_back({kind, text, {}});
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
};

} // namespace velloran::test
