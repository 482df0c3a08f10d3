// One instance of a VST3 module's class, reached the way a host reaches it:
// the factory's createInstance for IComponent, initialize with the host's
// context, queryInterface for the processor, and as controller the
// component itself or the controller class it names (created, initialized
// and given the component's state). Holds one reference to each role.
// setupProcessing, setActive and setProcessing made through it record what
// the plug-in accepted; the role pointers stay open for raw calls (a test's
// deliberate misuse), which the record does not see. Sends nothing on its
// own but the teardown of close(). Knows no effect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio_processor.h"
#include "component.h"
#include "edit_controller.h"
#include "plugin_factory.h"

namespace hostkit {

class Vst3Instance {
public:
    // An empty instance: create() makes the plug-in.
    Vst3Instance() = default;
    // close().
    ~Vst3Instance() { close(); }
    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;

    // Creates an instance of class cid from factory and initializes it with
    // context, which must outlive it. False with the step that failed in
    // error ("VST3 factory did not create the component", "VST3 component
    // did not initialize", "VST3 component offers no audio processor", "VST3
    // controller did not initialize"); close() gives back what was made. A
    // component with no controller at all is no failure (controller stays
    // null). A separate controller gets the component's state through a
    // stream of at most largestState bytes (a larger state is not handed
    // over). Main thread; never on an audio path.
    bool create(vst3::IPluginFactory& factory, const vst3::TUID cid, vst3::FUnknown* context, std::string& error,
                std::size_t largestState = SIZE_MAX);

    // The roles, null until create() reaches them.
    vst3::IComponent* component = nullptr;
    vst3::IAudioProcessor* processor = nullptr;
    vst3::IEditController* controller = nullptr;
    // Whether the controller is an object of its own class.
    bool separateController() const { return separateController_; }

    // What the plug-in accepted through the calls below: whether it is
    // active and processing, and the set-up it took last.
    bool active() const { return active_; }
    bool processing() const { return processing_; }
    const vst3::ProcessSetup& processSetup() const { return setup_; }

    // setupProcessing; the set-up is kept when the plug-in answers
    // kResultOk. Main thread, while inactive.
    vst3::tresult setupProcessing(vst3::ProcessSetup setup);
    // setActive; active() follows when the plug-in answers kResultOk. Main
    // thread.
    vst3::tresult setActive(bool on);
    // setProcessing; processing() follows when the plug-in answers kResultOk
    // or kNotImplemented (a plug-in that needs no such call says so; it
    // refuses nothing). Audio or main thread, while active.
    vst3::tresult setProcessing(bool on);

    // One block on the main buses (one bus each way that has channels), in
    // the sample width of Sample and the process mode of the last set-up;
    // outputs may alias inputs. Answers the plug-in's answer. Audio thread;
    // allocates nothing.
    template <typename Sample>
    vst3::tresult process(Sample* const* inputs, vst3::int32 inputChannels, Sample* const* outputs,
                          vst3::int32 outputChannels, vst3::int32 frames, vst3::IParameterChanges* changes = nullptr);

    // Releases the processor now (the pointer becomes null); answers
    // release's count. Main thread.
    vst3::uint32 releaseProcessor();
    // Stops processing and deactivates (as recorded), terminates the
    // controller and the component, and releases every role; answers the
    // component's last release count (0: the plug-in destroyed it). Later
    // calls do nothing and answer 0. Main thread.
    vst3::uint32 close();

private:
    bool separateController_ = false;
    bool active_ = false, processing_ = false;
    vst3::ProcessSetup setup_{vst3::kRealtime, vst3::kSample32, 0, 0.0};
};

}  // namespace hostkit
