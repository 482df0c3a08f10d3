// The host side a CLAP plug-in sees: a clap_host record that counts every
// call the plug-in makes into it and offers no extension, input event lists,
// and streams over bytes in memory with the faults host streams show (off
// unless set).
#pragma once

#include <clap/events.h>
#include <clap/host.h>
#include <clap/stream.h>

#include <cstdint>
#include <vector>

namespace hostkit {

class ClapHost {
public:
    // name: the host's name as the plug-in reads it; it must outlive the host.
    explicit ClapHost(const char* name = "Tonnerell3 test host");
    ClapHost(const ClapHost&) = delete;
    ClapHost& operator=(const ClapHost&) = delete;
    const clap_host_t* record() const { return &host; }
    // Calls of any of the host's functions so far.
    int calls = 0;

private:
    clap_host_t host;
};

// A sorted list of input events: value events and gestures as a host sends
// them.
class ClapEventList {
public:
    ClapEventList();
    ClapEventList(const ClapEventList&) = delete;
    ClapEventList& operator=(const ClapEventList&) = delete;

    ClapEventList& value(std::uint32_t time, clap_id param, double value);
    ClapEventList& gesture(std::uint32_t time, clap_id param, bool begin);
    // A value event in another event space, which the plug-in must ignore.
    ClapEventList& foreignValue(std::uint32_t time, clap_id param, double value);
    const clap_input_events_t* list() const { return &input; }
    std::size_t size() const { return events.size(); }
    bool empty() const { return events.empty(); }
    void clear() { events.clear(); }

private:
    union Event {
        clap_event_header_t header;
        clap_event_param_value_t value;
        clap_event_param_gesture_t gesture;
    };
    std::vector<Event> events;
    clap_input_events_t input;
};

// An output event list that takes every event and counts them.
struct ClapOutputEvents {
    ClapOutputEvents();
    clap_output_events_t output;
    int pushed = 0;
};

// A host's input stream over bytes: at most largestRead bytes per call, and
// a read error (-1) once failAfter bytes have been read, if set.
struct ClapInputStream {
    explicit ClapInputStream(std::vector<unsigned char> content);
    std::vector<unsigned char> bytes;
    std::size_t position = 0;
    std::size_t largestRead = SIZE_MAX;
    std::size_t failAfter = SIZE_MAX;
    int calls = 0;
    clap_istream_t stream;
};

// A host's output stream collecting bytes: at most largestWrite per call,
// and a write error (-1) when refuse is set or when the write would take it
// past capacity bytes (which also sets overflowed).
struct ClapOutputStream {
    ClapOutputStream();
    std::vector<unsigned char> bytes;
    std::size_t largestWrite = SIZE_MAX;
    std::size_t capacity = SIZE_MAX;
    bool refuse = false;
    bool overflowed = false;
    int calls = 0;
    clap_ostream_t stream;
};

}  // namespace hostkit
