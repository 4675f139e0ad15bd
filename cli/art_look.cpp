/*
 * Registers two opposing switches on a command and, after parsing, lets them override the loaded
 * recording's ice_colours.
 */
#include "cli/art_look.h"

namespace cli {

void add_art_look_flags(CLI::App& command, ArtLookFlags& flags) {
  auto* ice = command.add_flag("--ice", flags.ice,
                               "iCE colours: attribute bit 7 is a bright background, not blink (default: as the "
                               "art's SAUCE says)");
  auto* blink = command.add_flag("--blink", flags.blink,
                                 "Attribute bit 7 is blink, as on a VGA in its default setting, whatever the SAUCE says");
  ice->excludes(blink);
}

void apply_art_look(const ArtLookFlags& flags, Input& input) {
  // With neither flag, the recording keeps its value; parsing refuses both together, so the order
  // here is free.
  if (flags.ice) input.recording.ice_colours = true;
  if (flags.blink) input.recording.ice_colours = false;
}

}  // namespace cli
