#pragma once

#include <string>
#include <vector>

class ResourceManager;

// The game's own sounds, made at load time when no sound file of that name is shipped: a click,
// a card slap, a deal swish, a win jingle, a lose phrase, a soft looping tune and the rest.
namespace sound_synth {

// Mono samples at 44.1 kHz for a clip name; empty for an unknown name.
std::vector<float> Make(const std::string& name);
// Starts making every clip on threads of their own, so that loading finds them made (the tune
// alone takes tens of milliseconds): a window starts this while it waits for its window.
void MakeAhead();
float Seconds(const std::string& name);
// Registers every clip as a "Sound/<name>" resource.
void Register(ResourceManager& resources);

}  // namespace sound_synth
