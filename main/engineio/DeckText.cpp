/*
 * Builds a deck's bytes in memory and then writes them out. The value appenders add their text,
 * followed by a comma except in the last-of-line forms. textLine adds a database text as one GBK
 * line, and endLine closes a line with CR LF. WriteDeckFile then puts the finished bytes on disk
 * through a temporary file that is renamed over the target.
 */
#include "DeckText.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "main/engineio/InputDeckWriter.h"
#include "platform/Gbk.h"
#include "platform/NumberText.h"

namespace vantry::engineio {

std::string DeckReal(double value) {
    // A negative zero (0 × −1 of an empty span gap) is written as 0, not "-0".
    return NumberToText(value + 0.0, 6);
}

void DeckText::real(double value) {
    bytes_ += DeckReal(value);
    bytes_ += ',';
}

void DeckText::integer(long long value) {
    bytes_ += IntegerText(value);
    bytes_ += ',';
}

void DeckText::lastReal(double value) {
    bytes_ += DeckReal(value);
}

void DeckText::lastInteger(long long value) {
    bytes_ += IntegerText(value);
}

void DeckText::literal(std::string_view ascii) {
    bytes_ += ascii;
}

void DeckText::textLine(const QString& text, const QString& fieldName) {
    // A text is one line of the deck: each line break in it becomes a blank, so that the
    // records after it keep their lines.
    QString line = text;
    // CR LF pairs go first, so each one becomes a single blank instead of two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar brk : {QChar(u'\r'), QChar(u'\n'), QChar(u'\v'), QChar(u'\f'), QChar(0x0085),
                            QChar(0x2028), QChar(0x2029)})
        line.replace(brk, QLatin1Char(' '));
    try {
        // When a character lacks a GBK form, Utf8ToGbk throws before anything is appended, so
        // bytes_ keeps no part of the line.
        bytes_ += Utf8ToGbk(line.toStdString());
    } catch (const EncodingError&) {
        throw DeckError(QStringLiteral("“%1”中有GBK字符集以外的字符，无法写入计算数据文件：%2")
                            .arg(fieldName, line)
                            .toStdString());
    }
    endLine();
}

void DeckText::endLine() {
    bytes_ += "\r\n";
}

void WriteDeckFile(const std::filesystem::path& dir, const std::string& fileName,
                   const std::string& bytes) {
    namespace fs = std::filesystem;
    const fs::path target = dir / fileName;
    fs::path temp = target;
    // The temporary file sits beside the target, for example input.dat.tmp4321, so the rename
    // stays in one directory.
    temp += ".tmp" + std::to_string(::getpid());
    // Removes the temporary file, ignoring any error, before throwing, so the target keeps its old
    // content.
    const auto fail = [&](const std::string& why) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw DeckError(
            QStringLiteral("无法写入计算数据文件 %1：%2")
                .arg(QString::fromStdString(target.string()), QString::fromStdString(why))
                .toStdString());
    };
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            fail("无法创建文件");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check makes a failure to flush the buffered bytes show on the stream.
        out.close();
        if (!out)
            fail("写入失败");
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec)
        fail(ec.message());
}

}  // namespace vantry::engineio
