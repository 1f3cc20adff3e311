// One headless frame of a busy scene: 1,000 active nodes, 300 tweens running.
#include <benchmark/benchmark.h>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Tweens.h"

using namespace engine;

namespace {
// Times an engine step over a fixed tree of nodes with images, behaviours and tweens. Spinner
// turns its node a little on each update, and one child in each group carries it, which makes 100
// of them. The scene is built once, stepped once untimed, and then stepped once for each pass.
struct Spinner : Behaviour {
    COMPONENT_TYPE(Spinner);
    void update(float dt) override { node()->rotation.z += 10 * dt; }
};

void BM_HeadlessFrame(benchmark::State& state) {
    Engine::reset();
    auto root = std::make_unique<Node>("bench");
    Node* r = Engine::instance().scenes().adopt(std::move(root), "Bench");
    std::vector<Node*> nodes;
    // 100 groups of 10: a realistic depth for cards with overlays.
    for (int g = 0; g < 100; ++g) {
        Node* group = r->createChild("g" + std::to_string(g));
        nodes.push_back(group);
        for (int i = 0; i < 9; ++i) {
            Node* n = group->createChild("n" + std::to_string(i));
            n->size = {92, 126};
            n->add<Image>()->setPicture("");
            if (i == 0) n->add<Spinner>();
            nodes.push_back(n);
        }
    }
    // Endless tweens so that exactly 300 run in every measured frame.
    for (int i = 0; i < 300; ++i) {
        // Takes every third node, from index 1 to 299 * 3 + 1 = 898, so no node gets two tweens
        // and the index stays below 1000. Some are groups: i = 3 gives index 10, the second group.
        Node* n = nodes[static_cast<size_t>(i * 3 + 1)];
        auto t = i % 3 == 0   ? tw::localMove(n, {100, 50, 0}, 1.f)
                 : i % 3 == 1 ? tw::scale(n, 1.5f, 0.7f)
                              : tw::fade(n, 0.2f, 0.9f);
        t->setLoops(-1, LoopType::Yoyo);
    }
    Engine& e = Engine::instance();
    e.step(Engine::kStep);
    for (auto _ : state) e.step(Engine::kStep);
    state.counters["nodes"] = static_cast<double>(nodes.size());
    Engine::reset();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
