import { useEffect, useState } from "react";
import { mutedText } from "./looks";

export const loadingMessages = [
  "Teaching AI to read...",
  "Waking up the word wizards...",
  "Polishing your prose...",
  "Consulting the grammar gods...",
  "Caffeinating the AI...",
  "Summoning the thesaurus...",
  "Untangling your sentences...",
  "Performing word surgery...",
  "Bribing the spell-checker...",
  "Juggling syllables...",
  "Feeding words to the AI hamster...",
  "Translating from human to perfect...",
  "Reticulating splines of text...",
  "Sprinkling magic dust on words...",
  "Negotiating with autocorrect...",
  "Recruiting comma ninjas...",
  "Deploying synonym squadron...",
  "Cooking up linguistic perfection...",
  "Consulting the Oxford dictionaries...",
  "Charging creativity batteries...",
  "Warming up the word engine...",
  "Downloading inspiration...",
  "Processing genius mode...",
];

const DOT_COLOURS = ["#8b5cf6", "#a78bfa", "#7c3aed"];
const DOT_DELAYS = [0, 0.18, 0.36];
const PROGRESS_CAP = 92;

// One frame's step of the bar: fast at first, then ever slower, never past the cap.
export function nextProgress(progress: number): number {
  if (progress >= PROGRESS_CAP) return progress;
  const step = progress < 70 ? 2.2 : progress < 85 ? 0.6 : 0.12;
  return Math.min(progress + step, PROGRESS_CAP);
}

export default function LoadingView({ isDark = false }: { isDark?: boolean }) {
  const [messageIndex, setMessageIndex] = useState(() =>
    Math.floor(Math.random() * loadingMessages.length),
  );
  const [messageVisible, setMessageVisible] = useState(true);
  const [progress, setProgress] = useState(0);

  useEffect(() => {
    let swap: ReturnType<typeof setTimeout> | undefined;
    const timer = setInterval(() => {
      setMessageVisible(false);
      swap = setTimeout(() => {
        setMessageIndex((i) => (i + 1) % loadingMessages.length);
        setMessageVisible(true);
      }, 220);
    }, 2800);
    return () => {
      clearInterval(timer);
      clearTimeout(swap);
    };
  }, []);

  useEffect(() => {
    let frame = 0;
    const tick = () => {
      setProgress(nextProgress);
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, []);

  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 py-8">
      <div className="flex h-8 items-end gap-2">
        {DOT_COLOURS.map((colour, i) => (
          <span
            key={colour}
            data-testid="loading-dot"
            className="block rounded-full"
            style={{
              width: 10,
              height: 10,
              backgroundColor: colour,
              animation: `wdlk-dot-bounce 1.3s ease-in-out ${DOT_DELAYS[i]}s infinite`,
            }}
          />
        ))}
      </div>
      <p
        data-testid="loading-message"
        className={`min-h-[2.5rem] max-w-[210px] text-center text-xs italic ${mutedText(isDark)}`}
        style={{
          opacity: messageVisible ? 1 : 0,
          transition: "opacity 0.22s ease",
        }}
      >
        {loadingMessages[messageIndex]}
      </p>
      <div className="h-1 w-36 overflow-hidden rounded-full bg-gray-100">
        <div
          data-testid="loading-bar"
          className="h-full rounded-full"
          style={{
            width: `${progress}%`,
            background: "linear-gradient(to right, #8b5cf6, #7c3aed)",
            transition: "width 0.08s linear",
          }}
        />
      </div>
    </div>
  );
}
