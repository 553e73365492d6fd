#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

using namespace vantry::ui;

TEST(MessageBox, RecorderCapturesBoxesAndAnswersQuestions) {
    MessageRecorder rec;
    Inform(nullptr, QStringLiteral("请先打开或新建数据库文件"));
    rec.queueAnswer(QMessageBox::Yes);
    EXPECT_TRUE(AskYesNo(nullptr, QStringLiteral("是否保存?")));
    EXPECT_FALSE(AskYesNo(nullptr, QStringLiteral("再问一次")));  // no answer left: No
    ShowError(nullptr, QStringLiteral("数据库错误"));
    ASSERT_EQ(rec.messages().size(), 4u);
    EXPECT_EQ(rec.messages()[0].kind, MessageKind::Information);
    EXPECT_EQ(rec.messages()[0].text, QStringLiteral("请先打开或新建数据库文件"));
    EXPECT_EQ(rec.messages()[3].kind, MessageKind::Error);
    {
        MessageRecorder inner;
        Warn(nullptr, QStringLiteral("内层"));
        EXPECT_EQ(inner.messages().size(), 1u);
    }
    Warn(nullptr, QStringLiteral("外层"));
    EXPECT_EQ(rec.texts().back(), QStringLiteral("外层"));
}
