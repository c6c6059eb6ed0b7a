const DOTS: [number, number][] = [
  [10, 10],
  [6, 10],
  [10, 6],
  [2, 10],
  [6, 6],
  [10, 2],
];

// A decoration only: the window is resized by its edges.
export default function ResizeGrip() {
  return (
    <svg
      aria-hidden="true"
      width="12"
      height="12"
      viewBox="0 0 12 12"
      className="pointer-events-none fixed select-none"
      style={{ right: 8, bottom: 8, zIndex: 9999 }}
    >
      {DOTS.map(([cx, cy]) => (
        <circle
          key={`${cx}-${cy}`}
          cx={cx}
          cy={cy}
          r="1"
          fill="currentColor"
          opacity="0.2"
        />
      ))}
    </svg>
  );
}
