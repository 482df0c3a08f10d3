/*
 * Fills in the C function tables that a CLAP plug-in calls: the host record, input and output
 * events, and streams over memory. Each constructor stores this in its table's host_data or ctx,
 * and the callbacks cast it back to reach the object's counters and data. The table therefore
 * holds the object's address, and the object must stay where it is while a plug-in uses it.
 */
#include "host_objects.h"

#include <algorithm>
#include <cstring>

namespace hostkit {

namespace {

ClapHost& hostOf(const clap_host_t* host) { return *static_cast<ClapHost*>(host->host_data); }

const void* CLAP_ABI hostExtension(const clap_host_t* host, const char*) {
    ++hostOf(host).calls;
    return nullptr;
}
// Stands in for request_restart, request_process and request_callback alike: the call is counted
// and nothing is scheduled.
void CLAP_ABI hostRequest(const clap_host_t* host) { ++hostOf(host).calls; }

clap_event_header_t header(std::uint32_t size, std::uint32_t time, std::uint16_t type) {
    return {size, time, CLAP_CORE_EVENT_SPACE_ID, type, 0};
}

}  // namespace

ClapHost::ClapHost(const char* name)
    : host{CLAP_VERSION_INIT, this,        name, "mossglider", "", "1.0.0",
           hostExtension,     hostRequest, hostRequest,            hostRequest} {}

ClapEventList::ClapEventList() {
    input.ctx = this;
    input.size = [](const clap_input_events_t* list) -> std::uint32_t {
        return std::uint32_t(static_cast<const ClapEventList*>(list->ctx)->events.size());
    };
    input.get = [](const clap_input_events_t* list, std::uint32_t index) -> const clap_event_header_t* {
        const auto& events = static_cast<const ClapEventList*>(list->ctx)->events;
        // Each union member begins with the header, so it can be read whichever event was stored.
        // The pointer leads into the vector, so adding or clearing events may invalidate it.
        return index < events.size() ? &events[index].header : nullptr;
    };
}

ClapEventList& ClapEventList::value(std::uint32_t time, clap_id param, double value) {
    Event event{};
    // The null is the cookie, and the four -1 (note id, port, channel, key) are wildcards, so the
    // value applies to the whole parameter.
    event.value = {header(sizeof(clap_event_param_value_t), time, CLAP_EVENT_PARAM_VALUE), param, nullptr, -1, -1, -1,
                   -1, value};
    // Events are appended without sorting; the caller must add them in ascending time, the order
    // CLAP requires.
    events.push_back(event);
    return *this;
}

ClapEventList& ClapEventList::gesture(std::uint32_t time, clap_id param, bool begin) {
    Event event{};
    event.gesture = {header(sizeof(clap_event_param_gesture_t), time,
                            begin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END),
                     param};
    events.push_back(event);
    return *this;
}

ClapEventList& ClapEventList::foreignValue(std::uint32_t time, clap_id param, double value) {
    this->value(time, param, value);
    events.back().header.space_id = 1;
    return *this;
}

ClapOutputEvents::ClapOutputEvents() {
    output.ctx = this;
    output.try_push = [](const clap_output_events_t* list, const clap_event_header_t*) {
        ++static_cast<ClapOutputEvents*>(list->ctx)->pushed;
        return true;
    };
}

ClapInputStream::ClapInputStream(std::vector<unsigned char> content) : bytes(std::move(content)) {
    stream.ctx = this;
    stream.read = [](const clap_istream_t* s, void* buffer, std::uint64_t size) -> std::int64_t {
        auto& self = *static_cast<ClapInputStream*>(s->ctx);
        ++self.calls;
        // Tested first so that failAfter - position below cannot wrap around.
        if (self.position >= self.failAfter) return -1;
        // The smallest limit wins. With 10 bytes, position 4, largestRead 8 and failAfter 7, a
        // request for 16 gives min(16, 6, 8, 3) = 3 bytes, and the next call returns -1. Once the
        // bytes are used up the count is 0, which CLAP reads as end of stream.
        std::size_t count = std::min<std::uint64_t>({size, self.bytes.size() - self.position, self.largestRead,
                                                     self.failAfter - self.position});
        if (count > 0) std::memcpy(buffer, self.bytes.data() + self.position, count);
        self.position += count;
        return std::int64_t(count);
    };
}

ClapOutputStream::ClapOutputStream() {
    stream.ctx = this;
    stream.write = [](const clap_ostream_t* s, const void* buffer, std::uint64_t size) -> std::int64_t {
        auto& self = *static_cast<ClapOutputStream*>(s->ctx);
        ++self.calls;
        if (self.refuse) return -1;
        const std::size_t count = std::min<std::uint64_t>(size, self.largestWrite);
        // Comparing with the room left avoids a sum that could overflow. A write that does not fit
        // is refused whole: with capacity 10, 8 bytes held and a count of 4, nothing is appended.
        if (count > self.capacity - self.bytes.size()) {
            self.overflowed = true;
            return -1;
        }
        const auto* from = static_cast<const unsigned char*>(buffer);
        self.bytes.insert(self.bytes.end(), from, from + count);
        return std::int64_t(count);
    };
}

}  // namespace hostkit
