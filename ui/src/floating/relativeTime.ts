const MINUTE = 60_000;
const HOUR = 3_600_000;
const DAY = 86_400_000;

export function relativeTime(
  timestamp: number,
  now: number = Date.now(),
): string {
  const d = now - timestamp;
  const m = Math.floor(d / MINUTE);
  const h = Math.floor(d / HOUR);
  const n = Math.floor(d / DAY);
  if (m < 1) return "Just now";
  if (m < 60) return `${m}m ago`;
  if (h < 24) return `${h}h ago`;
  if (n < 7) return `${n}d ago`;
  return new Date(timestamp).toLocaleDateString();
}
