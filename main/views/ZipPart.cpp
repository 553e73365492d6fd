/*
 * Replaces or reads one named part of a zip file through libzip and reports failures as
 * user-facing text. Both entry points open the file, locate the part by name and read it whole
 * through ReadPart, which also checks the part's checksum. ReplaceZipPart then passes the content
 * to the edit callback, swaps in the result as a deflated entry and writes the archive on close.
 * Any return before that close goes through ZipHandle, which discards the changes and leaves the
 * file untouched.
 */
#include "ZipPart.h"

#include <zip.h>
#include <QFile>
#include <memory>
#include <system_error>

#include "main/project/ProjectFiles.h"

namespace vantry::views {

namespace {

// Discards rather than closes, so a handle dropped on an error path never writes anything back to
// disk.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// `zip` is null exactly when `error` holds the reason the open failed.
struct OpenedZip {
    ZipHandle zip;
    QString error;
};

// A libzip error in the user's words, with the system's reason where it gives one.
QString ZipErrorText(zip_error_t* error) {
    // Codes missing from this table keep the generic text that carries the numeric code.
    static const struct {
        int code;
        const char* text;
    } kTexts[] = {
        {ZIP_ER_NOENT, "文件不存在"},
        {ZIP_ER_NOZIP, "不是zip格式的文件"},
        {ZIP_ER_INCONS, "文件的结构前后不一致，已损坏"},
        {ZIP_ER_CRC, "数据的校验和不符，已损坏"},
        {ZIP_ER_COMPRESSED_DATA, "压缩的数据已损坏"},
        {ZIP_ER_EOF, "文件不完整"},
        {ZIP_ER_ZLIB, "压缩的数据已损坏"},
        {ZIP_ER_MEMORY, "内存不足"},
        {ZIP_ER_OPEN, "无法打开文件"},
        {ZIP_ER_READ, "读文件出错"},
        {ZIP_ER_SEEK, "读文件出错"},
        {ZIP_ER_WRITE, "写文件出错"},
        {ZIP_ER_TMPOPEN, "无法建立临时文件"},
        {ZIP_ER_RENAME, "临时文件无法改为文件的名称"},
        {ZIP_ER_CLOSE, "文件未能写完"},
        {ZIP_ER_REMOVE, "无法删除文件"},
        {ZIP_ER_RDONLY, "文件只能读，不能写入"},
        {ZIP_ER_COMPNOTSUPP, "文件的压缩方法不受支持"},
        {ZIP_ER_ENCRNOTSUPP, "文件已加密"},
    };
    const int code = zip_error_code_zip(error);
    QString text = QStringLiteral("zip文件出错（错误号 %1）").arg(code);
    for (const auto& t : kTexts)
        if (t.code == code)
            text = QString::fromUtf8(t.text);
    // The system reason is appended only for system-type errors whose system code is nonzero.
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        text += QStringLiteral("：") + FileErrorText(std::error_code(zip_error_code_system(error),
                                                                     std::generic_category()));
    return text;
}

OpenedZip OpenZip(const QString& path, int flags) {
    int code = 0;
    // zip_open reports failure only as a bare int code.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (z)
        return {ZipHandle(z), {}};
    // The code is wrapped in a zip_error_t so that ZipErrorText serves both paths; fini releases
    // it afterwards.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = ZipErrorText(&error);
    zip_error_fini(&error);
    return {nullptr, text};
}

std::optional<QByteArray> ReadPart(zip_t* z, zip_int64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Parts whose size is unknown or above 1 GiB (1 << 30 bytes) are refused before any buffer is
    // allocated.
    if (zip_stat_index(z, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > (1u << 30))
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(z, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return std::nullopt;
    QByteArray data(static_cast<qsizetype>(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    // The checksum is compared once the part is read to its end, which only a read past its
    // last byte finds: that read gives nothing, or an error for a checksum that fails.
    char past = 0;
    // A short first read sets end to -1, so the part is rejected. For example, with size 10, a
    // read of 10 followed by a read past the end giving 0 accepts the part.
    const zip_int64_t end =
        read == static_cast<zip_int64_t>(stat.size) ? zip_fread(file, &past, 1) : -1;
    const bool closed = zip_fclose(file) == 0;
    if (!closed || end != 0)
        return std::nullopt;
    return data;
}

}  // namespace

std::optional<QByteArray> ReadZipPart(const QString& path, const QByteArray& name) {
    // ZIP_CHECKCONS makes the open fail on an archive whose structure is inconsistent.
    OpenedZip opened = OpenZip(path, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!opened.zip)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(opened.zip.get(), name.constData(), 0);
    if (index < 0)
        return std::nullopt;
    return ReadPart(opened.zip.get(), index);
}

QString ReplaceZipPart(const QString& path, const QByteArray& name, const ZipPartEdit& edit) {
    // Opened writable, but nothing reaches disk unless the zip_close below succeeds.
    OpenedZip opened = OpenZip(path, ZIP_CHECKCONS);
    if (!opened.zip)
        return opened.error;
    zip_t* z = opened.zip.get();
    const QString part = QString::fromUtf8(name);
    const zip_int64_t index = zip_name_locate(z, name.constData(), 0);
    if (index < 0)
        return QStringLiteral("文件中没有 %1 部分").arg(part);
    const std::optional<QByteArray> content = ReadPart(z, index);
    if (!content)
        return QStringLiteral("文件中 %1 部分无法读取，已损坏").arg(part);
    const std::optional<QByteArray> edited = edit(*content);
    if (!edited)
        return QStringLiteral("文件中 %1 部分未能改写").arg(part);
    // The buffer is read at the close, which writes the container anew beside the file and
    // renames it over; the source is the archive's once replaced, freed by it.
    zip_source_t* source =
        zip_source_buffer(z, edited->constData(), static_cast<zip_uint64_t>(edited->size()), 0);
    if (!source)
        return ZipErrorText(zip_get_error(z));
    // If the replace fails, the source still belongs to this function and must be freed here.
    if (zip_file_replace(z, static_cast<zip_uint64_t>(index), source, 0) != 0) {
        zip_source_free(source);
        return ZipErrorText(zip_get_error(z));
    }
    if (zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
        return ZipErrorText(zip_get_error(z));
    // The handle is released because zip_close frees the archive on success. On failure the
    // archive stays valid, so its error is read before it is discarded.
    zip_t* closing = opened.zip.release();
    if (zip_close(closing) != 0) {
        const QString error = ZipErrorText(zip_get_error(closing));
        zip_discard(closing);
        return error;
    }
    return {};
}

}  // namespace vantry::views
