// A second program for the project file tests, to be killed while it works:
//   project_file_child copy <source> <target>   copies source over target again and again
//   project_file_child lock <project>           holds the project's lock; prints "locked"
//   project_file_child write <project>          writes into the project in a transaction it
//                                               never commits; prints "writing" once part of
//                                               it stands in the file
//   project_file_child hold <project>           changes a row in a transaction it never
//                                               commits, the change in its own cache and
//                                               its journal beside the project; prints
//                                               "holding"
// All run until they are killed.
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlDatabase>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ProjectLock.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "copy") == 0) {
        std::puts("copying");
        std::fflush(stdout);
        for (;;)
            vantry::CopyProjectFile(argv[2], argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "lock") == 0) {
        const auto lock = vantry::LockProject(argv[2]);
        std::puts(lock ? "locked" : "busy");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
        QCoreApplication app(argc, argv);
        const QSqlDatabase db =
            vantry::OpenProjectDatabase(QString::fromLocal8Bit(argv[2]), QStringLiteral("writer"));
        // A cache far smaller than the change: SQLite writes pages into the file (after the
        // journal) before the commit that never comes.
        vantry::Exec(db, QStringLiteral("pragma cache_size=10"));
        vantry::Exec(db, QStringLiteral("Begin"));
        vantry::Exec(db, QStringLiteral("delete from 第1类截面参数"));
        vantry::Exec(db, QStringLiteral("create table 写了一半 (x blob)"));
        vantry::Exec(db, QStringLiteral("insert into 写了一半 select randomblob(4000) from "
                                        "(with recursive n(i) as (select 1 union all select "
                                        "i + 1 from n where i < 300) select i from n)"));
        std::puts("writing");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        QCoreApplication app(argc, argv);
        const QSqlDatabase db =
            vantry::OpenProjectDatabase(QString::fromLocal8Bit(argv[2]), QStringLiteral("writer"));
        vantry::Exec(db, QStringLiteral("Begin"));
        vantry::Exec(db, QStringLiteral("delete from 第1类截面参数 where 变宽点序号 = 1"));
        std::puts("holding");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    std::fputs(
        "usage: project_file_child copy <source> <target> | lock <project> | write "
        "<project> | hold <project>\n",
        stderr);
    return 2;
}
