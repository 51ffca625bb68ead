#pragma once

#include "common/FileStamp.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace velloran {

class Messages;

// Every message box of the program goes through this interface, so that tests can answer the
// questions and record what was shown. Titles come from the toolkit, button captions from the
// message table, so that they speak the chosen language.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Error icon, one OK button.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Warning icon, one OK button.
    virtual void warning(QWidget* parent, const QString& text) = 0;
    // Information icon, one OK button.
    virtual void information(QWidget* parent, const QString& text) = 0;
    // Error icon, the text above a scrolling list of `rows`, one OK button: for every failing row of
    // a file at once, however many.
    virtual void errorList(QWidget* parent, const QString& text, const QStringList& rows) = 0;
    // Confirmation with Yes and No; true for Yes.
    virtual bool question(QWidget* parent, const QString& text) = 0;
    // OK and Cancel; true for OK. For confirming an action that replaces a file.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // Warning icon and buttons of the caller's; the index of the one pressed. Enter and Escape press
    // `defaultButton`.
    virtual int choose(QWidget* parent, const QString& text, const QStringList& buttons,
                       int defaultButton) = 0;
};

class Messages;

class QtMessageBoxes final : public MessageBoxes {
public:
    // `messages` is read at each box, so a language chosen later is the one shown.
    explicit QtMessageBoxes(const Messages& messages) : messages_(messages) {}

    void error(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    void errorList(QWidget* parent, const QString& text, const QStringList& rows) override;
    bool question(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    int choose(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton) override;

private:
    QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                     QMessageBox::StandardButtons buttons);

    const Messages& messages_;
};

// Asks what to do about a window's file that changed on disk since the window read it: Reload,
// Overwrite or Go back, which loses nothing and is the default.
ChangedFileChoice askAboutChangedFile(MessageBoxes& boxes, QWidget* parent, const Messages& messages,
                                      const QString& text);

} // namespace velloran
