// Moving through a recordset: the rows shown after filter and sort (the view), the current
// position, Move and the absolute position, pages, Find, Filter, Sort and bookmarks. Rows
// deleted meanwhile stay in the view until the position moves past them.
#include "ado/AdoProviderInternal.h"

#include <algorithm>
#include <sstream>

namespace adodb {

// Rebuilds m_view as indices into m_rows: the undeleted rows that meet m_filter, in stored order,
// then stably sorted by the keys read from m_sort. The filter is parsed again on every rebuild.
void Recordset::RebuildView() {
    m_view.clear();
    Criteria criteria;
    const bool filtered = !m_filter.empty();
    if (filtered)
        criteria = ParseCriteria(m_filter, *this);
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].deleted && (!filtered || Matches(m_rows[i].values, criteria)))
            m_view.push_back(i);
    if (m_sort.empty())
        return;
    std::vector<std::pair<long, bool>> keys;  // column, descending
    std::stringstream in(m_sort);
    std::string part;
    // Each comma-separated part is one key. A trailing " desc" or " asc" in any ASCII case is cut
    // off, then enclosing brackets, so "[Due Date] DESC, Name" gives Due Date descending, then
    // Name ascending.
    while (std::getline(in, part, ',')) {
        std::string t = Trim(part);
        bool descending = false;
        const std::string lower = Lower(t);
        if (lower.size() > 5 && lower.ends_with(" desc")) {
            descending = true;
            t = Trim(t.substr(0, t.size() - 5));
        } else if (lower.size() > 4 && lower.ends_with(" asc")) {
            t = Trim(t.substr(0, t.size() - 4));
        }
        if (t.size() > 1 && t.front() == '[' && t.back() == ']')
            t = t.substr(1, t.size() - 2);
        // ColumnIndex raises for a name no column has, and that includes an empty part such as the
        // middle of "a,,b".
        keys.emplace_back(ColumnIndex(CVariant(t)), descending);
    }
    // The first key that differs decides, with its sign flipped when the key is descending. Rows
    // tied on every key keep their stored order because the sort is stable.
    std::stable_sort(m_view.begin(), m_view.end(), [&](size_t a, size_t b) {
        for (const auto& [column, descending] : keys) {
            const auto c = static_cast<size_t>(column);
            const int r = CompareValues(m_rows[a].values[c], m_rows[b].values[c]);
            if (r != 0)
                return descending ? r > 0 : r < 0;
        }
        return false;
    });
}

// Moves to a view index (-1 before the first row, size() after the last) and drops rows
// deleted meanwhile from the view.
void Recordset::SetPos(long viewIndex) {
    const long n = static_cast<long>(m_view.size());
    m_appendColumn = -1;
    if (!m_bViewMayHoldDeleted) {
        // Nothing to drop: the index stands (a walk through n rows took n² steps).
        m_pos = viewIndex < 0 ? -1 : std::min(viewIndex, n);
        return;
    }
    // Deleted rows are dropped here, once, and the target row is followed by its m_rows index. For
    // example, with view [4, 7, 9], row 7 deleted and SetPos(2), the target is row 9; the view
    // becomes [4, 9] and m_pos becomes 1. A target past the end, or one that was itself deleted,
    // is not found, and the position lands after the last row.
    m_bViewMayHoldDeleted = false;
    const size_t target =
        viewIndex >= 0 && viewIndex < n ? m_view[static_cast<size_t>(viewIndex)] : SIZE_MAX;
    std::erase_if(m_view, [this](size_t r) { return m_rows[r].deleted; });
    if (viewIndex < 0)
        m_pos = -1;
    else if (target == SIZE_MAX)
        m_pos = static_cast<long>(m_view.size());
    else
        m_pos = static_cast<long>(std::find(m_view.begin(), m_view.end(), target) - m_view.begin());
}

long Recordset::VisibleCount() const {
    return static_cast<long>(std::count_if(m_view.begin(), m_view.end(),
                                           [this](size_t r) { return !m_rows[r].deleted; }));
}

// Gives the 1-based ordinal among undeleted rows up to and including viewIndex, which must be
// below m_view.size(). For view [a, b deleted, c], index 2 gives 2.
long Recordset::VisibleOrdinal(long viewIndex) const {
    long ordinal = 0;
    for (long i = 0; i <= viewIndex; ++i)
        if (!m_rows[m_view[static_cast<size_t>(i)]].deleted)
            ++ordinal;
    return ordinal;
}

// The inverse of VisibleOrdinal. An ordinal of 0, or one above the visible count, yields
// m_view.size(), which is the position after the last row.
long Recordset::ViewIndexOfOrdinal(long ordinal) const {
    long seen = 0;
    for (size_t i = 0; i < m_view.size(); ++i)
        if (!m_rows[m_view[i]].deleted && ++seen == ordinal)
            return static_cast<long>(i);
    return static_cast<long>(m_view.size());
}

// Bookmarks are row ids. A row that is deleted or hidden by the filter gives -1.
long Recordset::ViewIndexOfId(long id) const {
    for (size_t i = 0; i < m_view.size(); ++i)
        if (m_rows[m_view[i]].id == id && !m_rows[m_view[i]].deleted)
            return static_cast<long>(i);
    return -1;
}

bool Recordset::AnyVisible() const {
    return std::any_of(m_view.begin(), m_view.end(),
                       [this](size_t r) { return !m_rows[r].deleted; });
}

// When nothing is visible, IsEOF and IsBOF are both true wherever m_pos stands.
bool Recordset::IsEOF() const {
    RequireOpen();
    return m_pos >= static_cast<long>(m_view.size()) || !AnyVisible();
}

bool Recordset::IsBOF() const {
    RequireOpen();
    return m_pos < 0 || !AnyVisible();
}

void Recordset::MoveFirst() {
    RequireOpen();
    FinishEdit();
    SetPos(VisibleCount() == 0 ? static_cast<long>(m_view.size()) : ViewIndexOfOrdinal(1));
}

void Recordset::MoveLast() {
    RequireScrollable();
    FinishEdit();
    const long count = VisibleCount();
    SetPos(count == 0 ? static_cast<long>(m_view.size()) : ViewIndexOfOrdinal(count));
}

void Recordset::MoveNext() {
    Move(1, CVariant());
}

void Recordset::MovePrevious() {
    RequireScrollable();
    Move(-1, CVariant());
}

// The start is a VT_R8 bookmark, adBookmarkFirst, adBookmarkLast, or the current row when the
// start is empty, VT_ERROR or adBookmarkCurrent. Only a move from the current row is refused at
// BOF or EOF when it heads further off. Any nonzero move is refused when nothing is visible.
void Recordset::Move(long count, const CVariant& start) {
    RequireOpen();
    const long n = static_cast<long>(m_view.size());
    long i = m_pos;
    if (start.vt == VT_R8) {
        RequireScrollable();
        i = ViewIndexOfId(static_cast<long>(start.dblVal));
        if (i < 0)
            Raise(adErrInvalidArgument, "没有此书签的行");
    } else if (start.vt == VT_I4 && start.intVal == adBookmarkFirst) {
        i = ViewIndexOfOrdinal(1);
    } else if (start.vt == VT_I4 && start.intVal == adBookmarkLast) {
        RequireScrollable();
        i = ViewIndexOfOrdinal(VisibleCount());
    } else if (!(start.vt == VT_EMPTY || start.vt == VT_ERROR ||
                 (start.vt == VT_I4 && start.intVal == adBookmarkCurrent))) {
        Raise(adErrInvalidArgument, "不是书签");
    } else if ((m_pos >= n && count > 0) || (m_pos < 0 && count < 0) ||
               (count != 0 && !AnyVisible())) {
        Raise(adErrNoCurrentRecord, "当前位置在第一行之前或最后一行之后");
    }
    if (count < 0 && m_cursor == adOpenForwardOnly)
        Raise(adErrFeatureNotAvailable, "只进记录集不能向后移动");
    FinishEdit();
    const long step = count < 0 ? -1 : 1;
    // From before the first row (or after the last) the first step lands on the first (last).
    unsigned long left =
        count < 0 ? 0UL - static_cast<unsigned long>(count) : static_cast<unsigned long>(count);
    // Each pass moves one undeleted row, skipping deleted ones, and leaving the view ends the
    // walk. For view [r0, r1 deleted, r2] at 0 with count 2, the first pass lands on r2 and the
    // second runs off to EOF. Negating the count as unsigned keeps the most negative long from
    // overflowing.
    for (; left > 0; --left) {
        i += step;
        while (i >= 0 && i < n && m_rows[m_view[static_cast<size_t>(i)]].deleted)
            i += step;
        if (i < 0 || i >= n)
            break;
    }
    SetPos(std::clamp(i, -1L, n));
}

// The negative adPos results pass unchanged through GetAbsolutePage, which tests for a value below
// zero.
long Recordset::GetAbsolutePosition() const {
    RequireOpen();
    if (m_cursor == adOpenForwardOnly)
        return adPosUnknown;
    if (m_pos < 0)
        return adPosBOF;
    if (m_pos >= static_cast<long>(m_view.size()) || VisibleCount() == 0)
        return adPosEOF;
    if (m_rows[m_view[static_cast<size_t>(m_pos)]].deleted)
        return adPosUnknown;
    return VisibleOrdinal(m_pos);
}

void Recordset::SetAbsolutePosition(long position) {
    RequireScrollable();
    if (position < 1 || position > VisibleCount())
        Raise(adErrInvalidArgument, "此位置没有行");
    FinishEdit();
    SetPos(ViewIndexOfOrdinal(position));
}

long Recordset::GetRecordCount() const {
    RequireOpen();
    if (m_cursor == adOpenForwardOnly)
        return -1;  // a forward-only cursor does not know its count
    return VisibleCount();
}

long Recordset::GetPageCount() const {
    RequireOpen();
    if (m_cursor == adOpenForwardOnly)
        return -1;
    // Rounds up: 21 visible rows with a page size of 10 give 3 pages.
    return (VisibleCount() + kPageSize - 1) / kPageSize;
}

long Recordset::GetPageSize() const {
    CheckFault();
    return kPageSize;
}

long Recordset::GetAbsolutePage() const {
    const long position = GetAbsolutePosition();
    return position < 0 ? position : (position - 1) / kPageSize + 1;
}

void Recordset::SetAbsolutePage(long page) {
    RequireScrollable();
    if (page < 1 || page > GetPageCount())
        Raise(adErrInvalidArgument, "没有这一页");
    // Goes to the page's first row: page 3 with a page size of 10 is position 21.
    SetAbsolutePosition((page - 1) * kPageSize + 1);
}

// A row deleted since the last move reports adRecDeleted instead of raising.
long Recordset::GetStatus() const {
    RequireOpen();
    if (m_pos < 0 || m_pos >= static_cast<long>(m_view.size()))
        Raise(adErrNoCurrentRecord, "没有当前行");
    const Row& r = m_rows[m_view[static_cast<size_t>(m_pos)]];
    return r.deleted ? static_cast<long>(adRecDeleted) : r.status;
}

// The search begins skip view entries from the start, in its direction, and tests the start row
// itself when skip is 0. The first match becomes current. With no match the position ends after
// the last row when searching forward, or before the first when searching backward. A bookmark
// start needs no scrollable cursor here.
void Recordset::Find(const std::string& criteria, long skip, SearchDirectionEnum direction,
                     const CVariant& start) {
    RequireOpen();
    if (direction == adSearchBackward && m_cursor == adOpenForwardOnly)
        Raise(adErrFeatureNotAvailable, "只进记录集不能向后查找");
    const Criteria c = ParseCriteria(criteria, *this);
    FinishEdit();
    const long n = static_cast<long>(m_view.size());
    long i = m_pos;
    if (start.vt == VT_R8) {
        i = ViewIndexOfId(static_cast<long>(start.dblVal));
        if (i < 0)
            Raise(adErrInvalidArgument, "没有此书签的行");
    } else if (start.vt == VT_I4 && start.intVal == adBookmarkFirst) {
        i = ViewIndexOfOrdinal(1);
    } else if (start.vt == VT_I4 && start.intVal == adBookmarkLast) {
        i = ViewIndexOfOrdinal(VisibleCount());
    }
    const long step = direction == adSearchBackward ? -1 : 1;
    i += step * skip;
    // From BOF a forward search begins at the first entry; from EOF a backward search begins at
    // the last.
    if (step > 0 && i < 0)
        i = 0;
    if (step < 0 && i >= n)
        i = n - 1;
    for (; i >= 0 && i < n; i += step) {
        const Row& r = m_rows[m_view[static_cast<size_t>(i)]];
        if (!r.deleted && Matches(r.values, c)) {
            SetPos(i);
            return;
        }
    }
    SetPos(step > 0 ? n : -1);
}

// Takes criteria text, or 0, null or empty to clear the filter. Parsing before FinishEdit refuses
// unreadable criteria while the filter and the edit stay unchanged. The rebuilt view holds no
// deleted rows, so SetPos(0) lands on the first row, or after the last when none match.
void Recordset::SetFilter(const CVariant& filter) {
    RequireOpen();
    std::string text;
    if (filter.vt == VT_BSTR)
        text = Trim(filter.strVal);
    else if (!(filter.vt == VT_I4 && filter.intVal == 0) && !filter.IsNullOrEmpty())
        Raise(adErrInvalidArgument, "不是筛选条件");
    if (!text.empty())
        ParseCriteria(text, *this);  // refuses a filter that cannot be read
    FinishEdit();
    m_filter = text;
    RebuildView();
    SetPos(0);
}

// On failure the old sort is restored and the view rebuilt, so m_view keeps matching m_sort. The
// position is reset only on success.
void Recordset::SetSort(const std::string& sort) {
    RequireOpen();
    const std::string old = m_sort;
    m_sort = Trim(sort);
    try {
        FinishEdit();
        RebuildView();
    } catch (...) {
        m_sort = old;
        RebuildView();
        throw;
    }
    SetPos(0);
}

CVariant Recordset::GetBookmark() const {
    RequireScrollable();
    return CVariant::OfDouble(VT_R8, static_cast<double>(CurrentRow().id));
}

// Takes only VT_R8. A row that is deleted or hidden by the filter is refused.
void Recordset::SetBookmark(const CVariant& bookmark) {
    RequireScrollable();
    if (bookmark.vt != VT_R8)
        Raise(adErrInvalidArgument, "不是书签");
    const long i = ViewIndexOfId(static_cast<long>(bookmark.dblVal));
    if (i < 0)
        Raise(adErrInvalidArgument, "没有此书签的行");
    FinishEdit();
    SetPos(i);
}

}  // namespace adodb
