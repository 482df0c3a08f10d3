/*
 * Loads the configured effect, takes its listing and prints it as text or JSON.
 */
#include "commands/list_command.h"

#include "commands/json_output.h"
#include "plugins/effect_setup.h"

namespace render {

void runList(const Options& options, std::ostream& out) {
    const std::unique_ptr<Effect> effect = loadConfiguredEffect(options, kDefaultSampleRate, options.settings.at(0));
    Listing listing = effect->listing();
    // Put in front before the formats part ways, so both show the path first.
    listing.fields.insert(listing.fields.begin(), {"Plug-in", effect->path()});
    if (options.json)
        out << listingJson(listing);
    else
        printListing(listing, out);
}

}  // namespace render
