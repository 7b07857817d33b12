#pragma once
// The avatar pictures: people drawn from a few traits (face, hair, headwear, eyes, mouth,
// facial hair, eyewear, clothes, an extra), each a handful of shapes in a disc. The first
// entries of the catalogue are chosen by hand so that no two look alike; any later id gets
// traits drawn from its number. The same traits give the same pixels on every run.

#include "render/SdlHandles.h"

namespace wr::render {

enum class FaceShape { Round, Oval, Square, Wide };
enum class HairStyle { Bald, Crop, SidePart, Spiky, Curly, Long, Bun, Ponytail, Afro, Mohawk };
enum class Headwear { None, Cap, Beanie, Headscarf };
enum class EyeStyle { Dots, Happy, Wide, Wink };
enum class MouthStyle { Smile, Grin, Flat, Open };
enum class FacialHair { None, Moustache, Beard, Goatee, Stubble };
enum class Eyewear { None, Round, Square, Sun };
enum class Outfit { Tee, VNeck, Collar, Hoodie, Suit, Scarf, Stripes };
enum class Extra { None, Earrings, Headphones, Freckles, Flower, Blush };

struct Portrait {
  float backgroundHue = 200;  // degrees
  int pattern = 0;            // 0 plain, 1 ring, 2 stripes, 3 dots
  int skin = 2;               // 0 lightest .. 5 darkest
  FaceShape face = FaceShape::Round;
  HairStyle hair = HairStyle::Crop;
  int hairColour = 0;  // 0 black, 1 dark brown, 2 brown, 3 auburn, 4 blond, 5 grey, 6 white
  Headwear headwear = Headwear::None;
  float headwearHue = 0;
  EyeStyle eyes = EyeStyle::Dots;
  MouthStyle mouth = MouthStyle::Smile;
  FacialHair facialHair = FacialHair::None;
  Eyewear eyewear = Eyewear::None;
  Outfit outfit = Outfit::Tee;
  float outfitHue = 220;
  Extra extra = Extra::None;
};

// The number of portraits chosen by hand, all different at a glance.
inline constexpr int kHandChosenPortraits = 24;

// The traits of avatar `id`: a hand-chosen person below kHandChosenPortraits, else traits
// drawn from the id.
Portrait PortraitOf(int id);

// The portrait in a disc on a transparent square, ARGB8888, size x size.
SurfacePtr DrawPortrait(const Portrait& p, int size);

// The avatar "avatar_N": DrawPortrait(PortraitOf(N), size).
SurfacePtr MakeAvatarSurface(int id, int size);

}  // namespace wr::render
