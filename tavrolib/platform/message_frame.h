// Window messages and the frames that carry them between processes.
//
// A frame has a fixed size, little-endian fields at fixed offsets and a
// mark; a frame of any other size, with another mark or an unknown kind is
// refused.
#pragma once

#include "platform/window_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tavro::platform {

// A window message. Parameters are integers; texts travel elsewhere.
struct Message {
    uint32_t number = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

enum class Delivery : uint32_t { Send = 1, Post = 2 };

struct Request {
    Delivery delivery = Delivery::Post;
    WindowHandle target = 0;
    Message message;
};

enum class ReplyStatus : uint32_t { Handled = 0, NoWindow = 1 };

struct Reply {
    ReplyStatus status = ReplyStatus::NoWindow;
    int64_t value = 0;
};

// Request: 0 "TWM1", 4 delivery, 8 target, 12 number, 16 wParam, 24 lParam.
constexpr std::size_t kRequestSize = 32;
// Reply: 0 "TWR1", 4 status, 8 value.
constexpr std::size_t kReplySize = 16;

std::array<uint8_t, kRequestSize> encodeRequest(const Request &request);
std::optional<Request> decodeRequest(std::span<const uint8_t> frame);

std::array<uint8_t, kReplySize> encodeReply(const Reply &reply);
std::optional<Reply> decodeReply(std::span<const uint8_t> frame);

}  // namespace tavro::platform
