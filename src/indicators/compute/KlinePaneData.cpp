/*
 * Holds the bars of a pane and the window of them on screen, given by a first index, a number of
 * slots and a count of bars shown. Appending, zooming and scrolling change the index or the slots
 * and then call cuiLineChange to refresh the count. The first index may be negative or lie past
 * the end, so visibleBegin and visibleEnd turn it into a usable range.
 */
#include "indicators/compute/KlinePaneData.h"

#include <algorithm>

namespace nuvela {

void KlinePaneData::initWithObject(const KlinePaneData& other)
{
    m_lineCountOfPerScreen = other.lineCountOfPerScreen();
    m_firstLineIndex = other.firstLineIndex();
    m_curKLineNum = other.curKLineNum();
    m_cxPerLine = other.cxPerLine();
    m_nDataNum = other.dataNum();
    other.getKLineData(m_arrKlineData, m_nDataNum);
}

int32_t KlinePaneData::addData(std::span<const IndicatorBar> records, int32_t count)
{
    const int32_t oldCount = m_nDataNum;
    m_nDataNum = add_his_dataEx(records, count);
    // Moves the window forward so the newest bar is visible: 200 bars with 50 slots give index
    // 150. When the bars do not fill the slots the difference is not positive, and an index of 0
    // stays.
    if (m_firstLineIndex < m_nDataNum - m_lineCountOfPerScreen)
        m_firstLineIndex = m_nDataNum - m_lineCountOfPerScreen;
    cuiLineChange();
    // The count before the append is the index of the first new bar, the value an indicator's
    // addData takes as oldCount.
    return oldCount;
}

void KlinePaneData::updateLastData(const IndicatorBar& record)
{
    if (m_nDataNum <= 0 || m_arrKlineData.empty())
        return;
    const size_t last = std::min(static_cast<size_t>(m_nDataNum), m_arrKlineData.size()) - 1;
    m_arrKlineData[last] = record;
}

int32_t KlinePaneData::getKLineData(std::vector<IndicatorBar>& buffer, int32_t count) const
{
    buffer.insert(buffer.end(), m_arrKlineData.begin(), m_arrKlineData.end());
    return std::min(static_cast<int32_t>(m_arrKlineData.size()), count);
}

// The slots per screen and the width per bar are kept, so the zoom survives a reload.
void KlinePaneData::clearData()
{
    m_arrKlineData.clear();
    m_nDataNum = 0;
    m_firstLineIndex = 0;
    m_curKLineNum = 0;
}

int32_t KlinePaneData::add_his_dataEx(std::span<const IndicatorBar> records, int32_t kct)
{
    // The min keeps first() valid for an empty span, where asking for one element would be
    // undefined.
    if (kct == 1)
        records = records.first(std::min<size_t>(records.size(), 1));
    m_arrKlineData.insert(m_arrKlineData.end(), records.begin(), records.end());
    return static_cast<int32_t>(m_arrKlineData.size());
}

void KlinePaneData::changeLineNum(int32_t step)
{
    // A negative step shows more bars and a positive one fewer. The limit is tested before the
    // step is applied.
    if (step < 0) {
        if (m_lineCountOfPerScreen < std::max(m_nDataNum, kDefaultBarsPerScreen))
            m_lineCountOfPerScreen += kZoomStep;
    } else if (step > 0) {
        if (m_lineCountOfPerScreen > kFewestBarsPerScreen)
            m_lineCountOfPerScreen -= kZoomStep;
    }
    // Zooming anchors the window to the newest bar, discarding any scroll position. With 30 bars
    // and 50 slots the index becomes -20, which visibleBegin reads as 0.
    m_firstLineIndex = m_nDataNum - m_lineCountOfPerScreen;
    cuiLineChange();
}

void KlinePaneData::cuiLineChange()
{
    m_curKLineNum = std::min(m_nDataNum, m_lineCountOfPerScreen);
    // Near the end fewer bars remain than there are slots: 200 bars from index 180 leave 20, even
    // with 50 slots.
    if (m_curKLineNum > m_nDataNum - m_firstLineIndex)
        m_curKLineNum = m_nDataNum - m_firstLineIndex;
}

void KlinePaneData::setFirstIndex(int32_t delta)
{
    // The argument is an offset from the current index, not a new position, and the result is not
    // clamped here.
    m_firstLineIndex += delta;
    cuiLineChange();
}

void KlinePaneData::clampFirstIndex()
{
    m_firstLineIndex = std::max(m_firstLineIndex, 0);
}

int32_t KlinePaneData::visibleBegin() const
{
    return std::max(m_firstLineIndex, 0);
}

int32_t KlinePaneData::visibleEnd() const
{
    const int32_t begin = visibleBegin();
    const int32_t end = std::min(m_nDataNum, begin + m_curKLineNum);
    // A window scrolled beyond the records has a negative count and shows nothing.
    return std::max(end, begin);
}

}  // namespace nuvela
