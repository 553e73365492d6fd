#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "main/views/ZipPart.h"

using namespace vantry::views;

namespace {

// Runs a Python snippet with the arguments `args`; its standard output.
QString Python(const QString& code, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), code} + args);
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A container written by Python's zip writer: one stored part, one deflated part, one in a
// folder, as a spreadsheet's are.
QString SampleZip(const QTemporaryDir& dir) {
    const QString path = dir.path() + QStringLiteral("/sample.zip");
    Python(QStringLiteral("import sys,zipfile\n"
                          "with zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                          "  z.writestr('a.txt','first part',zipfile.ZIP_STORED)\n"
                          "  z.writestr('x/sheet.xml','<v>9734.940000000001</v>'*50,"
                          "zipfile.ZIP_DEFLATED)\n"
                          "  z.writestr('z.bin',bytes(range(256)),zipfile.ZIP_DEFLATED)\n"),
           {path});
    return path;
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The edited part reads back with its new content from another program's zip reader, every
// other part as it was, and the container checks clean.
TEST(ZipPart, ReplacesOnePartAndKeepsTheOthers) {
    QTemporaryDir dir;
    const QString path = SampleZip(dir);
    QByteArray seen;
    const QString error =
        ReplaceZipPart(path, QByteArrayLiteral("x/sheet.xml"), [&](const QByteArray& part) {
            seen = part;
            return std::optional(QByteArray(part).replace("9734.940000000001", "9734.94"));
        });
    ASSERT_EQ(error, QString());
    EXPECT_EQ(seen, QByteArray("<v>9734.940000000001</v>").repeated(50));
    const QString out =
        Python(QStringLiteral("import sys,zipfile\n"
                              "z=zipfile.ZipFile(sys.argv[1])\n"
                              "print(z.testzip(), sorted(z.namelist()))\n"
                              "print(z.read('a.txt').decode())\n"
                              "print(z.read('z.bin')==bytes(range(256)))\n"
                              "print(z.read('x/sheet.xml')==b'<v>9734.94</v>'*50)\n"),
               {path});
    EXPECT_EQ(out, QStringLiteral("None ['a.txt', 'x/sheet.xml', 'z.bin']\n"
                                  "first part\nTrue\nTrue\n"));
    EXPECT_EQ(ReadZipPart(path, QByteArrayLiteral("a.txt")), QByteArray("first part"));
}

// The part written again is deflated, whether it was deflated or stored before: an .xlsx
// sheet of thousands of rows would otherwise take ten times its room.
TEST(ZipPart, TheRewrittenPartIsDeflated) {
    for (const char* part : {"x/sheet.xml", "a.txt"}) {
        SCOPED_TRACE(part);
        QTemporaryDir dir;
        const QString path = SampleZip(dir);
        ASSERT_EQ(ReplaceZipPart(path, QByteArray(part),
                                 [](const QByteArray& content) {
                                     return std::optional(content.repeated(40));
                                 }),
                  QString());
        EXPECT_EQ(
            Python(QStringLiteral("import sys,zipfile\n"
                                  "z=zipfile.ZipFile(sys.argv[1])\n"
                                  "print(z.testzip(), z.getinfo(sys.argv[2]).compress_type)\n"),
                   {path, QString::fromLatin1(part)}),
            QStringLiteral("None 8\n"));  // 8: deflated
    }
}

// A part whose data no longer matches its checksum is damaged: it is neither read nor
// rewritten (which would give it a fresh checksum over the damage), and the file keeps its
// bytes.
TEST(ZipPart, APartWhoseChecksumFailsIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/stored.zip");
    Python(QStringLiteral("import sys,zipfile\n"
                          "with zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                          "  z.writestr('x/sheet.xml','<v>9734.940000000001</v>'*50,"
                          "zipfile.ZIP_STORED)\n"),
           {path});
    QByteArray bytes = Bytes(path);
    const qsizetype at = bytes.indexOf("9734.94");
    ASSERT_GE(at, 0);
    bytes[at + 3] = '5';  // 9735.94: the stored data changed under its checksum
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool edited = false;
    const QString error =
        ReplaceZipPart(path, QByteArrayLiteral("x/sheet.xml"), [&](const QByteArray& part) {
            edited = true;
            return std::optional(part);
        });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("已损坏"))) << error.toStdString();
    EXPECT_FALSE(edited);
    EXPECT_EQ(Bytes(path), bytes);
    EXPECT_FALSE(ReadZipPart(path, QByteArrayLiteral("x/sheet.xml")).has_value());
}

// Whatever fails, the file keeps its bytes and the answer says what failed.
TEST(ZipPart, AFailureLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString zip = SampleZip(dir);
    const QString notZip = dir.path() + QStringLiteral("/not.zip");
    {
        QFile f(notZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 this is no container");
    }
    const auto keep = [](const QByteArray& part) { return std::optional(part + "!"); };
    const auto refuse = [](const QByteArray&) { return std::optional<QByteArray>(); };
    const struct {
        const char* what;
        QString path;
        QByteArray part;
        ZipPartEdit edit;
    } cases[] = {
        {"edit refused", zip, "x/sheet.xml", refuse},
        {"missing part", zip, "y/sheet.xml", keep},
        {"no container", notZip, "x/sheet.xml", keep},
        {"missing file", dir.path() + QStringLiteral("/none.zip"), "x/sheet.xml", keep},
    };
    for (const auto& c : cases) {
        const QByteArray before = Bytes(c.path);
        EXPECT_NE(ReplaceZipPart(c.path, c.part, c.edit), QString()) << c.what;
        EXPECT_EQ(Bytes(c.path), before) << c.what;
    }
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/none.zip")));
    EXPECT_FALSE(ReadZipPart(notZip, QByteArrayLiteral("x/sheet.xml")).has_value());
}
