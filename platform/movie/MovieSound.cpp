/*
 * Gives the sound decoder its own reader over the movie's bytes and plays the result on a stream
 * voice, which the MovieSound holds until its destructor deletes it.
 */
#include "platform/movie/MovieSound.h"

#include <string>

#include "platform/sound/SoundDecoder.h"
#include "platform/sound/SoundLayer.h"

std::unique_ptr<MovieSound> MovieSound::Open(const MovieSource& a_Source)
{
    SoundLayer& layer = SoundLayer::Get();
    if (layer.Driver() == nullptr)
        return nullptr;
    std::string strError;
    auto pDecoder = SoundDecoder::Open(std::make_unique<MovieSource>(a_Source), nullptr, strError);
    if (pDecoder == nullptr)
        return nullptr;
    SoundVoice* pVoice = layer.NewVoice(SoundVoice::Kind::Stream);
    if (pVoice == nullptr)
        return nullptr;
    pVoice->SetDecoder(std::move(pDecoder));
    // The layer's thread then feeds the voice, since nothing in this class services it.
    pVoice->SetAutoService(true);
    return std::unique_ptr<MovieSound>(new MovieSound(pVoice));
}

MovieSound::~MovieSound()
{
    SoundLayer::Get().DeleteVoice(m_pVoice);
}

void MovieSound::Restart()
{
    m_pVoice->Start();
}

void MovieSound::Stop()
{
    m_pVoice->End();
}
