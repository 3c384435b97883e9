/*
 * Turns requests and replies into fixed-size little-endian frames and back. The decoders check
 * size and mark first, then refuse any delivery or status outside the known enum values, so the
 * casts to those enums only see valid ones.
 */
#include "platform/message_frame.h"

#include "platform/binary_file.h"
#include "platform/put_bytes.h"

#include <cstring>

namespace tavro::platform {

namespace {

// The two marks and the two sizes differ, so a reply frame never decodes as a request.
constexpr char kRequestMark[4] = {'T', 'W', 'M', '1'};
constexpr char kReplyMark[4] = {'T', 'W', 'R', '1'};

// The size is compared before memcmp, so a short frame is never read past its end.
bool hasMark(std::span<const uint8_t> frame, const char (&mark)[4], std::size_t size)
{
    return frame.size() == size && std::memcmp(frame.data(), mark, sizeof mark) == 0;
}

}  // namespace

std::array<uint8_t, kRequestSize> encodeRequest(const Request &request)
{
    std::array<uint8_t, kRequestSize> frame{};
    std::memcpy(frame.data(), kRequestMark, sizeof kRequestMark);
    putLittleEndian(frame.data(), 4, static_cast<uint32_t>(request.delivery), 4);
    putLittleEndian(frame.data(), 8, request.target, 4);
    putLittleEndian(frame.data(), 12, request.message.number, 4);
    putLittleEndian(frame.data(), 16, request.message.wParam, 8);
    // lParam travels as its two's-complement bits and is cast back on decode; for example, -1 goes
    // as eight 0xff bytes and returns as -1.
    putLittleEndian(frame.data(), 24, static_cast<uint64_t>(request.message.lParam), 8);
    return frame;
}

std::optional<Request> decodeRequest(std::span<const uint8_t> frame)
{
    if (!hasMark(frame, kRequestMark, kRequestSize))
        return std::nullopt;
    Fields f(frame.data(), false);
    uint32_t delivery = f.u32(4);
    // Any other value, such as 0 or 3, makes the whole frame refused.
    if (delivery != static_cast<uint32_t>(Delivery::Send) && delivery != static_cast<uint32_t>(Delivery::Post))
        return std::nullopt;
    Request request;
    request.delivery = static_cast<Delivery>(delivery);
    request.target = f.u32(8);
    request.message = {f.u32(12), f.u64(16), static_cast<int64_t>(f.u64(24))};
    return request;
}

std::array<uint8_t, kReplySize> encodeReply(const Reply &reply)
{
    std::array<uint8_t, kReplySize> frame{};
    std::memcpy(frame.data(), kReplyMark, sizeof kReplyMark);
    putLittleEndian(frame.data(), 4, static_cast<uint32_t>(reply.status), 4);
    putLittleEndian(frame.data(), 8, static_cast<uint64_t>(reply.value), 8);
    return frame;
}

std::optional<Reply> decodeReply(std::span<const uint8_t> frame)
{
    if (!hasMark(frame, kReplyMark, kReplySize))
        return std::nullopt;
    Fields f(frame.data(), false);
    uint32_t status = f.u32(4);
    // Only 0 and 1 are accepted; a status of 2, for example, refuses the frame.
    if (status != static_cast<uint32_t>(ReplyStatus::Handled) && status != static_cast<uint32_t>(ReplyStatus::NoWindow))
        return std::nullopt;
    return Reply{static_cast<ReplyStatus>(status), static_cast<int64_t>(f.u64(8))};
}

}  // namespace tavro::platform
