export default function FloatingPopup() {
  return <div className="h-full">Wordlark</div>;
}
