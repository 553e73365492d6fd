#include "platform/ui/Translations.h"

#include "platform/ui/PlainButtons.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTranslator>
#include <memory>

using namespace vantry::ui;

// The standard buttons Qt draws read Chinese once the translations are in.
TEST(Translations, StandardButtonsReadChinese) {
    QTranslator* translator = InstallQtChineseTranslations(*QApplication::instance());
    ASSERT_NE(translator, nullptr) << "Qt's Chinese translations are not installed";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes |
                           QMessageBox::No);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const std::pair<QAbstractButton*, const char*> cases[] = {
        {box.button(QMessageBox::Ok), "确定"},
        {box.button(QMessageBox::Cancel), "取消"},
        {box.button(QMessageBox::Yes), "是"},
        {box.button(QMessageBox::No), "否"},
        {buttons.button(QDialogButtonBox::Ok), "确定"},
        {buttons.button(QDialogButtonBox::Cancel), "取消"},
    };
    // Yes and No carry their letters: "是(&Y)".
    for (const auto& [button, text] : cases)
        EXPECT_TRUE(button->text().startsWith(QString::fromUtf8(text)))
            << button->text().toStdString();
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// The standard buttons carry their text and no stock icon, whatever the desktop.
TEST(PlainButtons, StandardButtonsHaveNoIcons) {
    std::unique_ptr<QStyle> style(NewPlainButtonStyle());
    EXPECT_EQ(style->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    QDialogButtonBox buttons;
    buttons.setStyle(style.get());
    for (auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Yes})
        EXPECT_TRUE(buttons.addButton(which)->icon().isNull());
}
