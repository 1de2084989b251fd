/*
 * Turns a clip's samples into a complete Ogg Vorbis file in memory. Data passes through three
 * layers: the analysis state takes samples and yields blocks, blocks become packets, and the Ogg
 * stream groups packets into pages that Append copies out. Three header packets come first, then
 * the audio in chunks, with Drain emptying the encoder after each one. An empty result means the
 * format was refused.
 */
#include "tools/soundgen/ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace bb::soundgen {
namespace {

// A page only points into the stream's own memory, which later calls reuse, so its bytes are
// copied at once.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished packet of the encoder into pages of the stream.
void Drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
           std::vector<std::uint8_t>& out) {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is requested here, since the bitrate layer hands packets out below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&stream, &page) > 0)
                Append(out, page);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const AudioClip& clip, float quality) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Only info has been set up at this point, so it is all that needs clearing.
    if (clip.channels < 1 || clip.channels > 2 ||
        vorbis_encode_init_vbr(&info, clip.channels, clip.sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x62626c6d);  // fixed, so the same clip gives the same file

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the headers out even if the page is not full, because Vorbis audio must
    // begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) > 0)
        Append(out, page);

    const std::size_t frames = clip.FrameCount();
    constexpr std::size_t kChunk = 4096;
    for (std::size_t at = 0; at < frames; at += kChunk) {
        const std::size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            // Samples are interleaved but the encoder wants one array per channel: in stereo,
            // frame 10 of channel 1 is samples[21]. The division maps 16384 to 0.5.
            for (int c = 0; c < clip.channels; ++c)
                buffer[c][i] = clip.samples[(at + i) * clip.channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        Drain(dsp, block, stream, out);
    }
    vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    Drain(dsp, block, stream, out);
    // Drain emits only pages that are ready, so the last partial one is pushed out here.
    while (ogg_stream_flush(&stream, &page) > 0)
        Append(out, page);

    // Cleared in reverse order of set-up; dsp refers to info, so info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace bb::soundgen
