/*
 * Draws a stats record as a filled five-cornered mesh and rebuilds it whenever the record raises
 * its change event.
 */
#include "ui/UI_StatsRadarChart.h"

#include <cmath>

#include "platform/ui/CanvasRenderer.h"
#include "ui/Stats.h"

void UI_StatsRadarChart::Unsubscribe() {
    // The token belongs to the current record, so this has to run before stats is replaced.
    if (stats && changed_.Valid()) stats->OnStatsChanged.Remove(changed_);
    changed_ = {};
}

void UI_StatsRadarChart::SetStats(std::shared_ptr<Stats> value) {
    Unsubscribe();
    stats = std::move(value);
    if (stats) {
        // The record is shared and may outlive the chart, hence a handle instead of a bare
        // pointer.
        platform::Handle<UI_StatsRadarChart> self(this);
        changed_ = stats->OnStatsChanged.Add([self] {
            if (UI_StatsRadarChart* chart = self.Get()) chart->UpdateStatsVisual();
        });
    }
    UpdateStatsVisual();
}

void UI_StatsRadarChart::UpdateStatsVisual() {
    platform::CanvasRenderer* renderer = radarMeshCanvasRenderer.Get();
    // With no record the mesh drawn last stays in place.
    if (!renderer || !stats) return;
    static constexpr Stats::Type kAxes[] = {Stats::Type::Attack, Stats::Type::Defense,
                                            Stats::Type::Speed, Stats::Type::Range,
                                            Stats::Type::Rarity};
    platform::Mesh mesh;
    mesh.vertices.push_back({0, 0, 0});
    mesh.uv.push_back({0, 0});
    for (int i = 0; i < 5; ++i) {
        // Up turned about the view axis by -72 degrees per axis: clockwise on the screen.
        float angle = -72.f * static_cast<float>(i) * platform::Mathf::Deg2Rad;
        // Defense at 10 of 20 gives length 72.5 and, at -72 degrees, a corner near (69, 22.4).
        float length = kRadius * stats->GetStatStatusNormalized(kAxes[i]);
        mesh.vertices.push_back({-std::sin(angle) * length, std::cos(angle) * length, 0});
        mesh.uv.push_back({1, 1});
    }
    // A fan around vertex 0, the centre; the last triangle joins corner 5 back to corner 1.
    mesh.triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 1};
    renderer->SetMesh(mesh);
    renderer->SetMaterial(radarMaterial, radarTexture2D);
}

void UI_StatsRadarChart::OnDestroy() {
    Unsubscribe();
}
