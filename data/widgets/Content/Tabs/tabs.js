// Keeps the selected state of the tabs in step with the pane shown, as the
// tab pattern of screen readers expects.
$(document).on('shown.bs.tab', '.qw-tabs [role="tab"]', function (event) {
  if (event.relatedTarget) event.relatedTarget.setAttribute('aria-selected', 'false');
  event.target.setAttribute('aria-selected', 'true');
});
