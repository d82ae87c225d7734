#include "court/roughcut/CourtEnvironmentV11Engine.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double shortestStep = 8.0;
constexpr double longestStep = 22.0;
constexpr double attenuationRatio = 0.72;
constexpr double smallestChange = 0.000001;
constexpr double upperPercentile = 0.85;
constexpr double smallestSpread = 0.0001;
constexpr qint64 marginMs = 1500;
constexpr qint64 closestCutsMs = 4999;
constexpr int mostCuts = 100;

double clampedStep(double step)
{
    return std::max(std::min(step, longestStep), shortestStep);
}

QString zoneNames(const QList<CourtPaintScreenHalf>& halves)
{
    QStringList names;
    for (const CourtPaintScreenHalf half : halves)
        names.append(CourtEnvironmentV11Engine::zoneName(half));
    return names.join(QStringLiteral(", "));
}

} // namespace

qint64 CourtEnvironmentV11Engine::roundedMs(double milliseconds)
{
    return qint64(std::llround(milliseconds));
}

RoughCutSchedule CourtEnvironmentV11Engine::roughCutSampleTimes(double durationSeconds,
                                                                double preferredStepSeconds)
{
    const double base = clampedStep(preferredStepSeconds);
    const double usable = std::max(durationSeconds - 0.4, 1.0);
    const double n = std::trunc(usable / base);
    double step = base;
    if (n >= 97)
        step = std::max(usable / 96, shortestStep);
    else if (n < 24)
        step = std::min(usable / 24, longestStep);
    step = clampedStep(step);
    RoughCutSchedule schedule;
    schedule.stepSeconds = step;
    for (double t = step * 0.5; t < durationSeconds - 0.2; t += step)
        schedule.times.append(t);
    return schedule;
}

QList<double> CourtEnvironmentV11Engine::differenceSeries(const QList<RoughCutLumaSample>& samples,
                                                          int activeHalfCount)
{
    QList<double> series;
    for (qsizetype k = 0; k + 1 < samples.size(); ++k) {
        double largest = 0, smallest = 0;
        bool any = false;
        for (const auto& [half, mean] : samples[k].means) {
            const auto next = samples[k + 1].means.find(half);
            if (next == samples[k + 1].means.end())
                continue;
            const double difference = std::abs(next->second - mean);
            largest = any ? std::max(largest, difference) : difference;
            smallest = any ? std::min(smallest, difference) : difference;
            any = true;
        }
        if (activeHalfCount >= 2 && largest > smallestChange &&
            smallest / largest > attenuationRatio)
            largest /= 2;
        series.append(largest);
    }
    return series;
}

double CourtEnvironmentV11Engine::percentile(const QList<double>& sorted, double fraction)
{
    if (sorted.isEmpty())
        return 0;
    const auto index = qsizetype(std::floor(fraction * double(sorted.size() - 1)));
    return sorted[std::clamp<qsizetype>(index, 0, sorted.size() - 1)];
}

double CourtEnvironmentV11Engine::thresholdFactor(double sensitivity)
{
    if (!(sensitivity > 0))
        return 1.37;
    return (1 - std::min(sensitivity, 1.0)) * 1.05 + 0.32;
}

RoughCutThreshold CourtEnvironmentV11Engine::threshold(const QList<double>& differences,
                                                       double sensitivity)
{
    RoughCutThreshold result;
    QList<double> sorted = differences;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype count = sorted.size();
    if (count > 0)
        result.median =
            count % 2 == 1 ? sorted[count / 2] : (sorted[count / 2 - 1] + sorted[count / 2]) / 2;
    result.spread = std::max(percentile(sorted, upperPercentile) - result.median, smallestSpread);
    result.factor = thresholdFactor(sensitivity);
    result.threshold = result.median + result.spread * result.factor;
    return result;
}

QList<RoughCutPeak> CourtEnvironmentV11Engine::findPeaks(const QList<double>& e, double threshold,
                                                         const QList<RoughCutLumaSample>& samples,
                                                         qint64 durationMs)
{
    QList<RoughCutPeak> peaks;
    for (qsizetype i = 1; i + 1 < e.size() && i + 1 < samples.size(); ++i) {
        if (!(e[i] > threshold && e[i] > e[i - 1] && e[i] >= e[i + 1]))
            continue;
        const qint64 ms = roundedMs((samples[i].timeSec + samples[i + 1].timeSec) / 2 * 1000);
        if (marginMs < ms && ms < durationMs - marginMs)
            peaks.append({ms, e[i]});
    }
    return peaks;
}

QList<qint64> CourtEnvironmentV11Engine::selectCuts(const QList<RoughCutPeak>& peaks)
{
    QList<RoughCutPeak> byStrength = peaks;
    std::stable_sort(
        byStrength.begin(), byStrength.end(),
        [](const RoughCutPeak& a, const RoughCutPeak& b) { return a.strength > b.strength; });
    QList<qint64> cuts;
    for (const RoughCutPeak& peak : byStrength) {
        if (cuts.size() >= mostCuts)
            break;
        const bool tooClose = std::any_of(cuts.begin(), cuts.end(), [&](qint64 cut) {
            return std::abs(cut - peak.boundaryMs) <= closestCutsMs;
        });
        if (!tooClose)
            cuts.append(peak.boundaryMs);
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

RoughCutScanResult
CourtEnvironmentV11Engine::analyzeSeries(const QList<RoughCutLumaSample>& samples,
                                         const RoughCutZoneMasks& masks, double stepSeconds,
                                         double sensitivity, qint64 durationMs)
{
    const auto activeCount = int(masks.activeHalves.size());
    const QList<double> differences = differenceSeries(samples, activeCount);
    RoughCutThreshold limit = threshold(differences, sensitivity);
    QList<RoughCutPeak> peaks = findPeaks(differences, limit.threshold, samples, durationMs);
    if (peaks.isEmpty()) {
        limit.threshold = limit.median + limit.spread * std::max(limit.factor * 0.55, 0.15);
        peaks = findPeaks(differences, limit.threshold, samples, durationMs);
    }
    RoughCutScanResult result;
    result.durationMs = durationMs;
    result.boundariesMs = selectCuts(peaks);

    QStringList lines;
    if (masks.summary)
        lines.append(*masks.summary);
    const QString step = QString::asprintf("%.1f", stepSeconds);
    if (activeCount >= 2) {
        lines.append(QStringLiteral("Segmentación por zonas (") + zoneNames(masks.activeHalves) +
                     QStringLiteral("): paso ") + step + QStringLiteral(" s, ") +
                     QString::number(samples.size()) + QStringLiteral(" muestras."));
        lines.append(QStringLiteral("Picos de |Δ luma| por zona (máximo entre zonas activas; "
                                    "atenuación si cambian todas a la vez)."));
    } else {
        lines.append(QStringLiteral("Segmentación: paso ") + step + QStringLiteral(" s, ") +
                     QString::number(samples.size()) + QStringLiteral(" muestras, umbral ≈ ") +
                     QString::asprintf("%.2f", limit.threshold) +
                     QStringLiteral(" (luma 0…255 en zona marcada)."));
        lines.append(QStringLiteral("Se buscaron picos locales de |Δ luma medio| en la zona "
                                    "marcada; los cortes son orientativos (planos, replays, "
                                    "fundidos)."));
    }
    if (!result.boundariesMs.isEmpty())
        lines.append(QStringLiteral("Candidatos finales tras separación mínima de 5 s: ") +
                     QString::number(result.boundariesMs.size()) + QStringLiteral("."));
    else
        lines.append(QStringLiteral("No se detectaron cortes por encima del umbral; prueba subir "
                                    "la sensibilidad o revisar la zona marcada."));
    result.report = lines.join(QLatin1Char('\n'));
    return result;
}
