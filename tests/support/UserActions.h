#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace velloran::test {

// What a user does to a window, through the mouse and the keys only: a button that is hidden or
// disabled does not answer, as it would not answer the user.

inline void clickButton(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// A check box takes the space bar wherever its label stands in the row.
inline void toggle(QAbstractButton* box) {
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Space);
}

// Selects the whole text, deletes it and types `text`.
inline void retype(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Opens the list with a click and walks to `item` with the keys, which choose nothing until Enter.
inline void choose(QComboBox* combo, const QString& item) {
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* entries = combo->view();
    ASSERT_TRUE(entries->isVisible()) << combo->objectName().toStdString();
    QTest::keyClick(entries, Qt::Key_Home);
    for (int row = 0; row < index; ++row)
        QTest::keyClick(entries, Qt::Key_Down);
    QTest::keyClick(entries, Qt::Key_Return);
    ASSERT_EQ(combo->currentText(), item);
}

inline void clickTab(QTabWidget* tabs, int index) {
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

} // namespace velloran::test
