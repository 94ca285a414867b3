/*
 * Plays one movie by joining a forward-only decoder, an optional sound track and a clock.
 * NextFrame only changes the wanted frame number in the shared BINK record; DoFrame then decodes
 * up to that number, rewinding first if it lies behind. Frame times are counted from an anchor,
 * set by the first decoded frame and moved at each wrap, and Wait compares the clock with them. An
 * error or Closing sets a flag that is never cleared.
 */
#include "platform/movie/BinkMovie.h"

#include "platform/win32/Win32Time.h"

BinkMovie::Clock::time_point BinkMovie::Clock::now()
{
    return time_point(std::chrono::milliseconds(ClockMilliseconds()));
}

std::unique_ptr<BinkMovie> BinkMovie::Open(BINK& a_rBink, int a_hFile, uint64_t a_nLength, bool a_bSound,
                                           std::string& a_strError)
{
    const MovieSource source(a_hFile, a_nLength);
    auto pDecoder = MovieDecoder::Open(source, a_strError);
    if (pDecoder == nullptr)
        return nullptr;
    std::unique_ptr<BinkMovie> pMovie(new BinkMovie(a_rBink, std::move(pDecoder)));
    // A null result is no error: the movie then plays silently.
    if (a_bSound)
        pMovie->m_pSound = MovieSound::Open(source);
    return pMovie;
}

BinkMovie::BinkMovie(BINK& a_rBink, std::unique_ptr<MovieDecoder> a_pDecoder)
    : m_rBink(a_rBink), m_pDecoder(std::move(a_pDecoder))
{
    m_rBink.Width = static_cast<U32>(m_pDecoder->Width());
    m_rBink.Height = static_cast<U32>(m_pDecoder->Height());
    m_rBink.Frames = m_pDecoder->Frames();
    m_rBink.FrameNum = 1;
    m_rBink.LastFrameNum = 0;
    m_rBink.FrameRate = m_pDecoder->Rate();
    m_rBink.FrameRateDiv = m_pDecoder->RateDiv();
}

BinkMovie::Clock::duration BinkMovie::FrameTime(U32 a_nFrames) const
{
    // Long double keeps the product from overflowing 32 bits. At 30000/1001, 30 frames last 1.001
    // seconds. Times are computed from the anchor and not summed, so rounding does not build up.
    const auto nNanoseconds = static_cast<long double>(a_nFrames) * m_rBink.FrameRateDiv * 1e9L / m_rBink.FrameRate;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(static_cast<int64_t>(nNanoseconds)));
}

void BinkMovie::End(std::string& a_strError, const std::string& a_strReason)
{
    m_bEnded = true;
    a_strError = a_strReason;
    if (m_pSound != nullptr)
        m_pSound->Stop();
}

S32 BinkMovie::DoFrame(std::string& a_strError)
{
    if (m_bEnded)
        return 1;
    const U32 nWanted = m_rBink.FrameNum;
    // A one-frame movie also returns here after a wrap, without a rewind.
    if (nWanted == m_rBink.LastFrameNum && nWanted == m_nDecoded)
        return 0;
    // The decoder cannot step back: with frame 100 decoded and frame 1 wanted, it starts again
    // from nothing.
    if (nWanted <= m_nDecoded) {
        std::string strError;
        if (!m_pDecoder->Rewind(strError)) {
            End(a_strError, strError);
            return 1;
        }
        m_nDecoded = 0;
    }
    // Frames passed over with BinkNextFrame alone are decoded and dropped.
    while (m_nDecoded < nWanted) {
        std::string strError;
        if (!m_pDecoder->DecodeNext(strError)) {
            // An empty text means a plain end of the data, reached before the promised frame
            // count.
            End(a_strError, strError.empty() ? "the movie ends before its last frame" : strError);
            return 1;
        }
        ++m_nDecoded;
    }
    m_rBink.LastFrameNum = nWanted;
    if (!m_bStarted) {
        m_bStarted = true;
        // Set after decoding, so a slow first frame does not use up its own display time.
        m_Anchor = Clock::now();
        m_nAnchorFrame = nWanted;
        if (m_pSound != nullptr && !m_bClosing)
            m_pSound->Restart();
    }
    return 0;
}

void BinkMovie::NextFrame()
{
    if (m_bEnded)
        return;
    if (m_rBink.FrameNum < m_rBink.Frames) {
        ++m_rBink.FrameNum;
        return;
    }
    m_rBink.FrameNum = 1;
    if (!m_bStarted)
        return;
    // The next run starts when the last frame's time is over, or now when that has passed.
    const Clock::time_point due = m_Anchor + FrameTime(m_rBink.Frames - m_nAnchorFrame + 1);
    const Clock::time_point now = Clock::now();
    // With 100 frames at 25 a second and the anchor at frame 1, the run is over 4 seconds after
    // the anchor. A late caller starts afresh from now instead of hurrying to catch up.
    m_Anchor = due > now ? due : now;
    m_nAnchorFrame = 1;
    if (m_pSound != nullptr && !m_bClosing)
        m_pSound->Restart();
}

S32 BinkMovie::Wait()
{
    return WaitAt(Clock::now());
}

S32 BinkMovie::WaitAt(Clock::time_point a_Now) const
{
    // The last test also keeps the unsigned subtraction below from wrapping round.
    if (m_bClosing || m_bEnded || !m_bStarted || m_rBink.FrameNum < m_nAnchorFrame)
        return 0;
    // The end of the current frame counts: frame 3 at 25 a second, anchored at frame 1, waits
    // until 120 ms.
    return a_Now < m_Anchor + FrameTime(m_rBink.FrameNum - m_nAnchorFrame + 1) ? 1 : 0;
}

void BinkMovie::Closing()
{
    m_bClosing = true;
    if (m_pSound != nullptr)
        m_pSound->Stop();
}

S32 BinkMovie::CopyToBuffer(void* a_pDest, S32 a_nPitch, U32 a_nRows, U32 a_nX, U32 a_nY, U32 a_nFlags)
{
    // Any other extra flag stays in the type and makes it unknown.
    const U32 nType = a_nFlags & ~BINKCOPYALL;
    if (nType != BINKSURFACE24R && nType != BINKSURFACE32RA)
        return 1;
    return m_pDecoder->Copy(static_cast<uint8_t*>(a_pDest), a_nPitch, a_nRows, a_nX, a_nY,
                            nType == BINKSURFACE32RA ? 4 : 3)
               ? 0
               : 1;
}
