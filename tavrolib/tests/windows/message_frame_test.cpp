// Frames of window messages between processes: every size, mark and kind
// is checked before a frame is believed.
#include "platform/message_frame.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace tavro::platform;

TEST(MessageFrame, RequestsAndRepliesSurviveTheTrip)
{
    // The all-ones wParam and the negative lParam check that the unsigned and signed 64-bit fields
    // keep their full range across encoding.
    Request request{Delivery::Send, 0xDEADBEEF, {0xC123, 0xFFFFFFFFFFFFFFFFull, -42}};
    auto decoded = decodeRequest(encodeRequest(request));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->delivery, Delivery::Send);
    EXPECT_EQ(decoded->target, 0xDEADBEEFu);
    EXPECT_EQ(decoded->message.number, 0xC123u);
    EXPECT_EQ(decoded->message.wParam, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(decoded->message.lParam, -42);

    // INT64_MIN checks that the reply value keeps its sign and full width.
    auto reply = decodeReply(encodeReply({ReplyStatus::Handled, INT64_MIN}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, ReplyStatus::Handled);
    EXPECT_EQ(reply->value, INT64_MIN);
}

TEST(MessageFrame, RefusesFramesThatBreakTheLayout)
{
    // A valid post request is the base. Each bad frame below differs from it in one way.
    auto request = encodeRequest({Delivery::Post, 7, {1, 2, 3}});
    std::vector<uint8_t> good(request.begin(), request.end());
    auto changed = [&](std::size_t at, uint8_t value) {
        auto frame = good;
        frame[at] = value;
        return frame;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    // A request must have exactly its encoded size, so empty, one byte short and one byte long are
    // refused. Also refused: a changed byte 0, a delivery of 0 or 3 at byte 4, and a nonzero byte
    // 7.
    const std::vector<uint8_t> badRequests[] = {
        {},
        std::vector<uint8_t>(good.begin(), good.end() - 1),
        longer,
        changed(0, 'X'),  // mark
        changed(4, 0),    // delivery 0
        changed(4, 3),    // delivery 3
        changed(7, 1),    // delivery with a high byte
    };
    for (const auto &frame : badRequests)
        EXPECT_FALSE(decodeRequest(frame)) << frame.size();

    auto reply = encodeReply({ReplyStatus::NoWindow, 0});
    std::vector<uint8_t> badReply(reply.begin(), reply.end());
    // Setting byte 4 of a valid reply to 2 must make it undecodable.
    badReply[4] = 2;
    EXPECT_FALSE(decodeReply(badReply));
    // A reply one byte short is refused too.
    EXPECT_FALSE(decodeReply(std::span<const uint8_t>(reply.data(), reply.size() - 1)));
    // A well-formed request is still refused by the reply decoder.
    EXPECT_FALSE(decodeReply(good));  // a request is no reply
}

}  // namespace
