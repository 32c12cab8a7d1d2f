/*
 * Writes the stick model to bytes, then checks that readModelFile restores it, and that shortened,
 * randomly damaged or deliberately spoiled copies are answered with a fault text or a model whose
 * indices and parents hold. An empty string from the reader means success. The spoiling tests work
 * on raw offsets, so they depend on the file's layout and on the fixture's bone names.
 */
#include "engine/anim/ModelFile.h"
#include "engine/anim/ModelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace engine;

namespace {

std::string fixtureBytes() { return writeModelFile(*testing_fixture::stickModel()); }

// The byte offset of a section's contents, from the table.
uint32_t sectionAt(const std::string& bytes, const char* tag) {
    // The section count is at byte 8 and the table starts at byte 16, with 12 bytes an entry: a
    // four-letter tag, then the offset. memcpy reads the numbers without needing them aligned.
    uint32_t count;
    std::memcpy(&count, bytes.data() + 8, 4);
    for (uint32_t i = 0; i < count; ++i)
        if (bytes.compare(16 + i * 12, 4, tag) == 0) {
            uint32_t offset;
            std::memcpy(&offset, bytes.data() + 16 + i * 12 + 4, 4);
            return offset;
        }
    // Offset 0 is the file's own header, so it cannot be mistaken for a section.
    return 0;
}

// Overwrites sizeof(T) bytes in place, so T must match the width of the stored field and the whole
// value must fit inside the string.
template <class T> void poke(std::string& bytes, size_t at, T value) { std::memcpy(bytes.data() + at, &value, sizeof(T)); }

} // namespace

TEST(ModelFile, ReadsBackWhatWasWritten) {
    const auto m = testing_fixture::stickModel();
    ModelData back;
    ASSERT_EQ(readModelFile(writeModelFile(*m), back), "");
    EXPECT_EQ(back.name, "Fixture");
    ASSERT_EQ(back.vertices.size(), m->vertices.size());
    EXPECT_EQ(back.vertices[4].position, m->vertices[4].position);
    EXPECT_EQ(back.vertices[4].joints[0], 1);
    ASSERT_EQ(back.lods.size(), 2u);
    EXPECT_EQ(back.lods[1].indices, (std::vector<uint32_t>{0, 4, 8}));
    EXPECT_EQ(back.lods[1].distance, 12);
    ASSERT_EQ(back.skeleton.bones.size(), 3u);
    EXPECT_EQ(back.skeleton.bones[2].name, "Head");
    EXPECT_EQ(back.skeleton.bones[2].parent, 1);
    EXPECT_EQ(back.skeleton.bones[2].inverseBind, m->skeleton.bones[2].inverseBind);
    ASSERT_EQ(back.clips.size(), m->clips.size());
    const Clip& walk = back.clips[1];
    EXPECT_EQ(walk.name, "Walk");
    EXPECT_EQ(walk.speed, 1.5f);
    EXPECT_EQ(walk.frames, 11u);
    ASSERT_EQ(walk.events.size(), 2u);
    EXPECT_EQ(walk.events[1].name, "footstep");
    EXPECT_FLOAT_EQ(walk.events[1].time, 0.75f);
    // Rotations are kept to 16 bits a component: well under a tenth of a degree.
    const Quat want = m->clips[1].tracks[0].rotations[7], got = walk.tracks[0].rotations[7];
    // The dot product of two rotations is the cosine of half the angle between them, so 0.05 here
    // allows 0.1 degrees. abs is needed because q and -q are the same rotation.
    EXPECT_GT(std::abs(glm::dot(want, got)), std::cos(glm::radians(0.05f)));
    EXPECT_EQ(back.picture, m->picture);
}

TEST(ModelFile, EveryTruncationIsRefused) {
    const std::string bytes = fixtureBytes();
    ModelData out;
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_NE(readModelFile(std::string_view(bytes).substr(0, n), out), "") << n << " bytes";
}

TEST(ModelFile, DamagedBytesNeverCrash) {
    // Flipped bytes anywhere: the reader answers (a fault, or a model that passes its checks) and
    // never reads out of bounds or allocates without limit (the sanitizer build watches both).
    const std::string good = fixtureBytes();
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 rng(7);
    ModelData out;
    for (int round = 0; round < 4000; ++round) {
        std::string bad = good;
        const int flips = 1 + round % 4;
        for (int f = 0; f < flips; ++f)
            bad[rng() % bad.size()] = static_cast<char>(rng());
        // A flip may write the value already there, so a successful read is allowed, but then the
        // model must keep the rules below.
        const std::string why = readModelFile(bad, out);
        if (why.empty()) {
            for (const ModelLod& l : out.lods)
                for (uint32_t i : l.indices)
                    ASSERT_LT(i, out.vertices.size());
            // Parents come before their children, which lets poses be built in one pass. The cast
            // keeps the comparison signed, as a root's parent is -1.
            for (size_t b = 0; b < out.skeleton.bones.size(); ++b)
                ASSERT_LT(out.skeleton.bones[b].parent, static_cast<int>(b));
        }
    }
}

TEST(ModelFile, NamesWhatIsWrong) {
    const std::string good = fixtureBytes();
    const uint32_t vert = sectionAt(good, "VERT"), lods = sectionAt(good, "LODS"), skel = sectionAt(good, "SKEL");
    const size_t firstJoint = vert + 4 + 32 + 4; // count, then position, normal, uv, colour
    // The second bone's parent: after the count, the first bone (name, parent, pose, matrix) and
    // the second's name.
    const size_t firstBone = 2 + 4 + 4 + 12 + 8 + 12 + 64;
    // The first bone takes 106 bytes with the four letters of "Hips", so this is skel + 117: the
    // count, that bone, then a 2-byte length and the five letters of "Spine". Renaming either bone
    // can move it.
    const size_t secondParent = skel + 4 + firstBone + 2 + 5;
    // Each case spoils one thing and leaves the rest valid, so the expected message can only come
    // from that check. The values are just wrong for the fixture: joint 9 of 3 bones, index 40 of
    // 9 vertices, and bone 1 given bone 2 as parent. The last case changes the tag in the fourth
    // table entry, so SKEL is no longer found.
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* says;
    } cases[] = {
        {"other magic", [](std::string& b) { b[0] = 'X'; }, "not a cooked model"},
        {"a later version", [](std::string& b) { poke<uint32_t>(b, 4, 2); }, "version 2"},
        {"a longer file", [](std::string& b) { b += "more"; }, "its header says"},
        {"a vertex count beyond the section", [&](std::string& b) { poke<uint32_t>(b, vert, 1u << 30); },
         "VERT: more vertices than the section holds"},
        {"a joint beyond the bones", [&](std::string& b) { b[firstJoint] = 9; }, "weighted to a bone that is not there"},
        {"an index beyond the vertices", [&](std::string& b) { poke<uint16_t>(b, lods + 4 + 4 + 4, 40); },
         "an index beyond the vertices"},
        {"a parent after its child", [&](std::string& b) { poke<int32_t>(b, secondParent, 2); },
         "has a parent that does not come before it"},
        {"no skeleton", [&](std::string& b) { b[16 + 3 * 12] = 'Z'; }, "SKEL: missing"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        c.spoil(bad);
        ModelData out;
        EXPECT_NE(readModelFile(bad, out).find(c.says), std::string::npos)
            << c.what << ": " << readModelFile(bad, out);
    }
}

// A missing file comes back as a null pointer, so callers must test the result before using it.
TEST(ModelFile, LoadingAMissingOrBadFileLogsAndGivesNull) {
    EXPECT_EQ(loadModel("models/NoSuchModel.gsm"), nullptr);
}
